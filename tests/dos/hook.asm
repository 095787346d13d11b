; A program that hooks INT 21h through functions 35h and 25h: its handler
; counts the calls and chains on to DOS with a far jump; the count and what
; DOS answered through the chain go to RESULT.TXT, and the vector is put back.
%include "result.inc"
        org 100h
        mov ax, 3521h
        int 21h
        mov [old21], bx
        mov [old21 + 2], es
        mov ax, 2521h
        mov dx, handler
        int 21h
        mov ah, 30h
        int 21h
        mov [version], ax
        mov ah, 19h
        int 21h
        mov ah, 19h
        int 21h
        mov ax, 2521h
        push ds
        lds dx, [old21]
        int 21h
        pop ds
        mov ah, 19h             ; not counted: the vector is back
        int 21h
        call res_open           ; the file's calls are not counted either
        RESULT 'calls '
        mov ax, [count]
        call res_hex
        RESULT 'version '
        mov ax, [version]
        call res_hex
        RESULT 'vector back '
        mov ax, 3521h
        int 21h
        cmp bx, [old21]
        jne .moved
        mov ax, es
        cmp ax, [old21 + 2]
.moved: call res_yes_no
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

handler:
        inc word [cs:count]
        jmp far [cs:old21]

RESULT_ROUTINES
old21   dd 0
count   dw 0
version dw 0
