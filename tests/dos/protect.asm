; Switches on protected mode (CR0.PE) after a line of output, then calls DOS.
        org 100h
        cpu 386
        mov ah, 09h
        mov dx, text
        int 21h
        cli
        mov eax, cr0
        or al, 1
        mov cr0, eax
        jmp short .on
.on:    mov ax, 4C00h
        int 21h
text    db 'before', 13, 10, '$'
