; The BIOS data area after a mode set and a cursor move (mode, columns, page
; size, cursor, CRTC port, rows), the cursor read back through the CRTC's
; registers, INT 11h's video bits and INT 12h, and retrace waits on 3DAh
; that must end.
%include "result.inc"
        org 100h
        mov ax, 0003h
        int 10h
        mov ah, 02h
        xor bh, bh
        mov dx, 050Ah           ; row 5, column 10
        int 10h
        call res_open
        push ds
        mov ax, 40h
        mov es, ax
        pop ds
        RESULT 'mode '
        xor ah, ah
        mov al, [es:49h]
        call res_hex
        RESULT 'columns '
        mov ax, [es:4Ah]
        call res_hex
        RESULT 'page '
        mov ax, [es:4Ch]
        call res_hex
        RESULT 'cursor '
        mov ax, [es:50h]
        call res_hex
        RESULT 'crtc '
        mov ax, [es:63h]
        call res_hex
        RESULT 'rows '
        xor ah, ah
        mov al, [es:84h]
        call res_hex
        call res_nl
        ; the cursor's offset from the CRTC
        mov dx, 3D4h
        mov al, 0Eh
        out dx, al
        inc dx
        in al, dx
        mov ah, al
        dec dx
        mov al, 0Fh
        out dx, al
        inc dx
        in al, dx
        RESULT 'crtc cursor '
        call res_hex
        int 11h
        RESULT 'equipment video '
        and ax, 30h
        call res_hex
        int 12h
        RESULT 'memory '
        call res_hex
        ; ten frames: the end of a retrace, then its start
        mov cx, 10
        mov dx, 3DAh
.frame: in al, dx
        test al, 8
        jnz .frame
.wait:  in al, dx
        test al, 8
        jz .wait
        loop .frame
        RESULT 'retrace waits ended'
        call res_nl
        call res_close
        mov ax, 4C00h
        int 21h

RESULT_ROUTINES
