; A resident-style hook of INT 1Ch (the user tick) set with 35h/25h: it counts
; ticks while the program waits in a loop of its own for five of them; the
; BIOS count at 40:6C moved on with them. The vector is put back.
%include "result.inc"
        org 100h
        mov ax, 351Ch
        int 21h
        mov [old1c], bx
        mov [old1c + 2], es
        mov ax, 251Ch
        mov dx, handler
        int 21h
        push ds
        mov ax, 40h
        mov ds, ax
        mov ax, [6Ch]
        pop ds
        mov [start], ax
        sti
.wait:  cmp word [count], 5
        jb .wait
        push ds
        mov ax, 40h
        mov ds, ax
        mov ax, [6Ch]
        pop ds
        sub ax, [start]
        mov [moved], ax
        mov ax, 251Ch
        push ds
        lds dx, [old1c]
        int 21h
        pop ds
        call res_open
        RESULT 'ticks '
        mov ax, [count]
        call res_hex
        RESULT 'bios count moved 5 or 6 '
        mov ax, [moved]
        sub ax, 5
        shr ax, 1               ; 0 for 5 and 6 alone
        test ax, ax
        call res_yes_no
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

handler:
        inc word [cs:count]
        jmp far [cs:old1c]

RESULT_ROUTINES
old1c   dd 0
count   dw 0
start   dw 0
moved   dw 0
