; Hooks INT 23h (Ctrl-C) with a handler that counts and lets the program go
; on (IRET with CF clear); reads two keys with function 01h, which looks for
; a break. RESULT.TXT gets the count and the keys that came through.
%include "result.inc"
        org 100h
        mov ax, 2523h
        mov dx, on_break
        int 21h
        mov ah, 01h
        int 21h
        mov [keys], al
        mov ah, 01h
        int 21h
        mov [keys + 1], al
        call res_open
        RESULT 'breaks '
        mov ax, [breaks]
        call res_hex
        RESULT 'keys '
        mov cx, 2
        mov dx, keys
        call res_write
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

on_break:
        inc word [cs:breaks]
        clc
        iret

RESULT_ROUTINES
breaks  dw 0
keys    db 0, 0
