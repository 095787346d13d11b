; An instruction the PC lacks (UD2) after a line of output.
        org 100h
        mov ah, 09h
        mov dx, text
        int 21h
        ud2
text    db 'before', 13, 10, '$'
