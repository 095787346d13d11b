; Waits for a key, writes "straight to the screen" into video memory at
; row 10, column 1, and waits for another: nothing but that write changes
; the screen between the two waits.
        org 100h
        mov ah, 00h
        int 16h
        mov ax, 0B800h
        mov es, ax
        mov di, 10 * 80 * 2
        mov si, text
        mov ah, 07h
.put:   lodsb
        or al, al
        jz .wait
        stosw
        jmp .put
.wait:  mov ah, 00h
        int 16h
        mov ax, 4C00h
        int 21h
text    db 'straight to the screen', 0
