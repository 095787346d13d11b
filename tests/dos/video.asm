; Text straight into video memory, read back through the BIOS (INT 10h 08h)
; at the cursor set with 02h; the video state of 0Fh.
%include "result.inc"
        org 100h
        mov ax, 0003h
        int 10h
        mov ax, 0B800h
        mov es, ax
        mov di, (5 * 80 + 10) * 2
        mov si, text
        mov ah, 1Eh
.put:   lodsb
        or al, al
        jz .done
        stosw
        jmp .put
.done:  call res_open
        RESULT 'cells '
        mov cx, 4
        mov dl, 10
.read:  push cx
        mov ah, 02h
        xor bh, bh
        mov dh, 5
        int 10h
        mov ah, 08h
        xor bh, bh
        int 10h
        call res_hex
        inc dl
        pop cx
        loop .read
        call res_nl
        mov ah, 0Fh
        int 10h
        RESULT 'mode '
        call res_hex
        mov ah, 03h
        xor bh, bh
        int 10h
        RESULT 'cursor '
        mov ax, dx
        call res_hex
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

RESULT_ROUTINES
text    db 'zu!x', 0
