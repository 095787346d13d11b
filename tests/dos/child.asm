; The child of exec.asm: writes its command tail and the path DOS put after
; its environment to CHILD.TXT, then ends with exit code 42.
        org 100h
        mov ah, 3Ch
        xor cx, cx
        mov dx, name
        int 21h
        mov bx, ax
        mov ah, 40h
        mov cl, [80h]
        xor ch, ch
        inc cx                  ; with the closing carriage return
        mov dx, 81h
        int 21h
        ; the path: after the strings' closing 0 and the word 1
        push ds
        mov ds, [2Ch]
        xor si, si
.skip:  cmp byte [si], 0
        je .end
.str:   lodsb
        or al, al
        jnz .str
        jmp .skip
.end:   add si, 3
        mov dx, si
        xor cx, cx
.len:   cmp byte [si], 0
        je .write
        inc si
        inc cx
        jmp .len
.write: mov ah, 40h
        int 21h
        pop ds
        mov ah, 3Eh
        int 21h
        mov ax, 4C2Ah
        int 21h
name    db 'CHILD.TXT', 0
