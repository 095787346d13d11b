; Asks the resident hook of resident.asm for its count (INT 21h F0h) and
; shows it: "count " and four hex digits.
        org 100h
        mov ah, 0F0h
        int 21h
        mov bx, ax
        mov ah, 09h
        mov dx, label
        int 21h
        mov cx, 4
.digit: rol bx, 4
        mov dl, bl
        and dl, 0Fh
        add dl, '0'
        cmp dl, '9'
        jbe .put
        add dl, 7
.put:   mov ah, 02h
        int 21h
        loop .digit
        mov ax, 4C00h
        int 21h
label   db 'count $'
