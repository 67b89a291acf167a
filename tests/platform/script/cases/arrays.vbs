' Fixed and dynamic arrays, bounds, ReDim Preserve, copies on assignment.
Dim a(3)
MsgBox UBound(a)       ' expect: 3
MsgBox LBound(a)       ' expect: 0
a(0) = "x" : a(3) = "z"
MsgBox a(0) & a(3)     ' expect: xz
Dim m(2, 3)
m(1, 2) = 12
MsgBox m(1, 2)         ' expect: 12
MsgBox UBound(m, 2)    ' expect: 3
Dim d()
ReDim d(1)
d(0) = "a" : d(1) = "b"
ReDim Preserve d(2)
d(2) = "c"
MsgBox Join(d, "-")    ' expect: a-b-c
ReDim d(1)
MsgBox IsEmpty(d(0))   ' expect: True
b = Array(1, 2, 3)
c = b
c(0) = 9
MsgBox b(0) & c(0)     ' expect: 19
MsgBox UBound(Array()) ' expect: -1
s = Split("a,b,,c", ",")
MsgBox UBound(s)       ' expect: 3
MsgBox s(3)            ' expect: c
For Each e In Array(3, 4)
    total = total + e
Next
MsgBox total           ' expect: 7
Erase a
MsgBox IsEmpty(a(3))   ' expect: True
MsgBox IsArray(a)      ' expect: True
MsgBox Join(Filter(Array("apple", "berry", "grape"), "ap"), ",") ' expect: apple,grape
ReDim r(2, 2)
r(1, 1) = "kept"
ReDim Preserve r(2, 4)
MsgBox UBound(r, 2) & r(1, 1) ' expect: 4kept
ReDim grow(0)
For i = 1 To 5
    ReDim Preserve grow(i)
    grow(i) = i * i
Next
MsgBox grow(5)         ' expect: 25
MsgBox TypeName(grow)  ' expect: Variant()
