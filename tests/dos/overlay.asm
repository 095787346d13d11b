; Function 4Bh 03h: RELOC.EXE loaded as an overlay twice, with relocation
; factors 0 and 1234h; the words that differ are its relocations. A .COM
; overlay is its file from offset 0; a missing file is an error.
%include "result.inc"
        org 100h
        SHRINK_TO_STACK
        call res_open
        mov ah, 48h
        mov bx, 80h
        int 21h
        mov [plain], ax
        mov ah, 48h
        mov bx, 80h
        int 21h
        mov [moved], ax
        mov ax, [plain]
        mov [block], ax
        mov word [block + 2], 0
        mov dx, exe
        call overlay
        RESULT 'plain '
        call res_carry
        mov ax, [moved]
        mov [block], ax
        mov word [block + 2], 1234h
        call overlay
        RESULT 'moved '
        call res_carry
        call res_nl
        ; the words that differ, and by how much
        push ds
        mov es, [moved]
        mov ds, [plain]
        xor si, si
.compare:
        mov al, [si]
        cmp al, [es:si]
        je .same
        mov ax, [es:si]
        sub ax, [si]
        pop ds
        push ax
        mov ax, si
        RESULT 'at '
        call res_hex
        pop ax
        call res_hex
        push ds
        mov ds, [plain]
        inc si
.same:  inc si
        cmp si, 2000 - 1
        jb .compare
        pop ds
        call res_nl
        ; a .COM, at offset 0 of its segment
        mov ax, [plain]
        mov [block], ax
        mov dx, com
        call overlay
        RESULT 'com '
        call res_carry
        mov es, [plain]
        mov ax, [es:0]
        call res_hex
        mov dx, nothing
        call overlay
        RESULT 'missing '
        call res_carry
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

overlay:                        ; the file at DS:DX, as the block says
        push cs
        pop es
        mov bx, block
        mov ax, 4B03h
        int 21h
        push cs
        pop ds
        ret

RESULT_ROUTINES
exe     db 'RELOC.EXE', 0
com     db 'EXEC.COM', 0
nothing db 'NOTHERE.EXE', 0
plain   dw 0
moved   dw 0
block   dw 0, 0
        times 256 db 0
stack_top:
