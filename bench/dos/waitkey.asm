; Waits for a key through the keyboard BIOS (INT 16h 00h), then ends.
        org 100h
        mov ah, 00h
        int 16h
        mov ax, 4C00h
        int 21h
