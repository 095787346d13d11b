; Memory blocks and EXEC: shrinks its own block, allocates and frees one,
; starts CHILD.COM with a command tail and reads its exit code with 4Dh.
%include "result.inc"
        org 100h
        SHRINK_TO_STACK
        call res_open
        RESULT 'shrink '
        call res_carry
        call res_nl
        mov ah, 48h
        mov bx, 100h
        int 21h
        mov [block], ax
        RESULT 'allocate '
        jc .failed
        RESULT 'ok '
.failed:
        mov ah, 49h
        mov es, [block]
        int 21h
        RESULT 'free '
        call res_carry
        mov ah, 49h
        mov es, [block]
        int 21h
        RESULT 'again '
        call res_carry
        call res_nl
        ; too much
        mov ah, 48h
        mov bx, 0FFFFh
        int 21h
        RESULT 'too much '
        call res_carry
        call res_nl
        ; the child
        mov [params + 4], cs
        push cs
        pop es
        mov bx, params
        mov dx, child
        mov ax, 4B00h
        int 21h
        push cs
        pop ds
        RESULT 'exec '
        call res_carry
        mov ah, 4Dh
        int 21h
        RESULT 'code '
        call res_hex
        mov ah, 4Dh
        int 21h
        RESULT 'twice '
        call res_hex
        call res_nl
        ; a program that is not there
        mov dx, nothing
        mov bx, params
        mov ax, 4B00h
        int 21h
        RESULT 'missing '
        call res_carry
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h


RESULT_ROUTINES
child   db 'CHILD.COM', 0
nothing db 'NOTHERE.COM', 0
tail    db 9, ' 42 hello', 13
block   dw 0
params  dw 0                    ; the parent's environment
        dw tail, 0
        dd -1, -1
        times 256 db 0
stack_top:
