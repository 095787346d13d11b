; The smallest program: it ends at once. Its start is the cost of a start.
        org 100h
        mov ax, 4C00h
        int 21h
