; Asks the video BIOS for mode 13h (320x200, 256 colours) after a line of output.
        org 100h
        mov ah, 09h
        mov dx, text
        int 21h
        mov ax, 0013h
        int 10h
        mov ax, 4C00h
        int 21h
text    db 'before', 13, 10, '$'
