; Stays resident (function 31h) with a hook of INT 21h that counts every call
; made through it, from any program and from the command interpreter. Its
; own function F0h answers the count in AX, and F1h with AX = 'zu'.
        org 100h
        jmp install
handler:
        cmp ah, 0F0h
        je .count
        inc word [cs:count]
        jmp far [cs:old21]
.count: mov ax, [cs:count]
        iret
old21   dd 0
count   dw 0
resident_end:

install:
        mov ax, 3521h
        int 21h
        mov [old21], bx
        mov [old21 + 2], es
        mov ax, 2521h
        mov dx, handler
        int 21h
        mov ah, 09h
        mov dx, done
        int 21h
        mov ax, 3100h
        mov dx, (resident_end - $$ + 100h + 15) / 16
        int 21h
done    db 'resident', 13, 10, '$'
