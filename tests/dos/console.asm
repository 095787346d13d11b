; Console input and output: a line through function 0Ah, a key through 08h,
; output through 02h, 06h and 09h; what was read goes to RESULT.TXT.
%include "result.inc"
        org 100h
        mov ah, 09h
        mov dx, prompt
        int 21h
        mov ah, 0Ah
        mov dx, line
        int 21h
        mov ah, 02h
        mov dl, '['
        int 21h
        mov ah, 06h
        mov dl, ']'
        int 21h
        mov ah, 08h
        int 21h
        mov [key], al
        call res_open
        RESULT 'count '
        xor ax, ax
        mov al, [line + 1]
        call res_hex
        call res_nl
        RESULT 'line '
        mov cl, [line + 1]
        xor ch, ch
        mov dx, line + 2
        call res_write
        call res_nl
        RESULT 'closing '
        mov bl, [line + 1]
        xor bh, bh
        mov al, [line + 2 + bx]
        xor ah, ah
        call res_hex
        call res_nl
        RESULT 'key '
        mov al, [key]
        xor ah, ah
        call res_hex
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

RESULT_ROUTINES
prompt  db 'Name? $'
key     db 0
line    db 20, 0
        times 21 db 0
