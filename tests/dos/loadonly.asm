; Function 4Bh 01h: CHILD.COM loaded, not run; the block gets its SS:SP and
; CS:IP, its PSP is the current one. Started here by a jump, as a debugger
; starts it, the child ends through the terminate address in its PSP.
%include "result.inc"
        org 100h
        SHRINK_TO_STACK
        call res_open
        mov [params + 4], cs
        push cs
        pop es
        mov bx, params
        mov dx, child
        mov ax, 4B01h
        int 21h
        push cs
        pop ds
        RESULT 'load '
        call res_carry
        mov ah, 62h
        int 21h
        mov [kid], bx
        RESULT 'psp is child '
        cmp bx, [child_cs]
        call res_yes_no
        RESULT ' ss '
        mov ax, [child_ss]
        cmp ax, bx
        call res_yes_no
        RESULT ' ip '
        mov ax, [child_ip]
        call res_hex
        RESULT 'ax '
        mov es, [child_ss]
        mov bx, [child_sp]
        mov ax, [es:bx]
        call res_hex
        RESULT 'ret '
        mov ax, [es:bx + 2]
        call res_hex
        call res_nl
        ; where the child's end returns to
        mov es, [kid]
        mov word [es:0Ah], back
        mov [es:0Ch], cs
        mov [my_sp], sp
        cli
        mov ss, [child_ss]
        mov sp, [child_sp]
        sti
        pop ax
        mov ds, [cs:kid]
        mov es, [cs:kid]
        jmp far [cs:child_ip]
back:   cli
        mov ax, cs
        mov ss, ax
        mov sp, [cs:my_sp]
        sti
        push cs
        pop ds
        RESULT 'back '
        mov ah, 4Dh
        int 21h
        RESULT 'code '
        call res_hex
        mov ah, 62h
        int 21h
        RESULT 'psp is mine '
        mov ax, cs
        cmp ax, bx
        call res_yes_no
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

RESULT_ROUTINES
child   db 'CHILD.COM', 0
tail    db 6, ' again', 13
kid     dw 0
my_sp   dw 0
params  dw 0
        dw tail, 0
        dd -1, -1
child_sp dw 0
child_ss dw 0
child_ip dw 0
child_cs dw 0
        times 256 db 0
stack_top:
