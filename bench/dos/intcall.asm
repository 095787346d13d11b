; 100,000 calls of INT 21h function 30h (DOS version): the cost of an INT
; into the DOS. (Function 30h clears BX and CX, so neither counts.)
        org 100h
        mov si, 10
outer:  mov di, 10000
inner:  mov ah, 30h
        int 21h
        dec di
        jnz inner
        dec si
        jnz outer
        mov ax, 4C00h
        int 21h
