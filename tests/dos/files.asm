; Files and directories: create, write, seek, read back, size, rename, find,
; attributes, time stamp, delete; make, enter, name and remove a directory.
%include "result.inc"
        org 100h
        call res_open
        ; a file of 10 bytes
        mov ah, 3Ch
        xor cx, cx
        mov dx, name1
        int 21h
        mov bx, ax
        mov ah, 40h
        mov cx, 10
        mov dx, data
        int 21h
        RESULT 'written '
        call res_hex
        ; back to offset 3 and read 4
        mov ax, 4200h
        xor cx, cx
        mov dx, 3
        int 21h
        mov ah, 3Fh
        mov cx, 4
        mov dx, buffer
        int 21h
        RESULT 'read '
        call res_hex
        push bx
        mov cx, 4
        mov dx, buffer
        call res_write
        pop bx
        ; the size, from a seek to the end
        mov ax, 4202h
        xor cx, cx
        xor dx, dx
        int 21h
        RESULT ' size '
        call res_hex
        mov ah, 3Eh
        int 21h
        call res_nl
        ; opening a file that is not there
        mov ax, 3D00h
        mov dx, missing
        int 21h
        RESULT 'missing '
        call res_carry
        call res_nl
        ; renamed, then found by a wildcard
        push ds
        pop es
        mov ah, 56h
        mov dx, name1
        mov di, name2
        int 21h
        RESULT 'rename '
        call res_carry
        mov ah, 1Ah
        mov dx, dta
        int 21h
        mov ah, 4Eh
        xor cx, cx
        mov dx, pattern
        int 21h
        RESULT 'found '
        call res_carry
        mov si, dta + 1Eh
        call res_str
        RESULT ' '
        mov ax, [dta + 1Ah]
        call res_hex
        mov ah, 4Fh
        int 21h
        RESULT 'next '
        call res_carry
        call res_nl
        ; attributes: read-only set and read back
        mov ax, 4301h
        mov cx, 1
        mov dx, name2
        int 21h
        mov ax, 4300h
        mov dx, name2
        int 21h
        RESULT 'attributes '
        mov ax, cx
        call res_hex
        mov ah, 41h
        mov dx, name2
        int 21h
        RESULT 'delete read-only '
        call res_carry
        mov ax, 4301h
        xor cx, cx
        mov dx, name2
        int 21h
        mov ah, 41h
        mov dx, name2
        int 21h
        RESULT 'delete '
        call res_carry
        call res_nl
        ; a directory
        mov ah, 39h
        mov dx, dirname
        int 21h
        RESULT 'mkdir '
        call res_carry
        mov ah, 3Bh
        mov dx, dirname
        int 21h
        mov ah, 47h
        xor dl, dl
        mov si, cwd_text
        int 21h
        RESULT 'cwd '
        mov si, cwd_text
        call res_str
        mov ah, 3Bh
        mov dx, up
        int 21h
        mov ah, 3Ah
        mov dx, dirname
        int 21h
        RESULT ' rmdir '
        call res_carry
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h


RESULT_ROUTINES
name1   db 'FIRST.DAT', 0
name2   db 'SECOND.DAT', 0
missing db 'NOWHERE.DAT', 0
pattern db 'SEC*.*', 0
dirname db 'SUBDIR', 0
up      db '..', 0
data    db '0123456789'
buffer  times 4 db 0
dta     times 128 db 0
cwd_text     times 64 db 0
