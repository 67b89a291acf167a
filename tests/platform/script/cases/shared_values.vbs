' Texts are shared with the built-ins that read them, and arrays nested in arrays are shared
' between copies: each copy still behaves as a whole copy of its own.
' The text functions read from a position, case ignored or not.
MsgBox InStr(3, "abcABC", "b")                      ' expect: 0
MsgBox InStr(3, "abcABC", "b", 1)                   ' expect: 5
MsgBox InStr(6, "abcABC", "c", vbTextCompare)       ' expect: 6
MsgBox InStr(7, "abcABC", "c", vbTextCompare)       ' expect: 0
MsgBox InStr(1, "ÉCOLE", "é", 1)                    ' expect: 1
MsgBox InStrRev("abcABC", "B", -1, 1)               ' expect: 5
MsgBox InStrRev("abcABC", "B", 4, 1)                ' expect: 2
MsgBox InStrRev("abcABC", "ab", 1, 1)               ' expect: 0
MsgBox InStrRev("abcABC", "abc", 3, 1)              ' expect: 1
MsgBox Len(12.5) & Mid(123456, 2, 3) & Left(True, 2) & Right(#1/2/2003#, 4)   ' expect: 4234Tr2003
MsgBox AscW(Mid("xyz", 3, 1)) & " " & Asc(7)        ' expect: 122 55
s = "shared"
t = s
MsgBox Len(s) & Mid(t, 2) & StrComp(s, t)           ' expect: 6hared0
' A copy of an array holding arrays: what is changed in one is not in the other.
a = Array(Array(1, 2), "x")
b = a
b(1) = "y"
inner = b(0)
inner(0) = 9
b(0) = inner
MsgBox a(0)(0) & a(1) & b(0)(0) & b(1)              ' expect: 1x9y
MsgBox inner(0) & a(0)(0)                           ' expect: 91
' The loop variable of For Each holds its own copy of an element that is an array.
For Each e In a
    If IsArray(e) Then e(1) = 7
Next
MsgBox a(0)(1)                                      ' expect: 2
' An element passed by reference is changed by the procedure, and only there.
Sub SetFirst(v)
    v(0) = "set"
End Sub
c = a
SetFirst a(0)
MsgBox a(0)(0) & " " & c(0)(0)                      ' expect: set 1
' An array passed by value is the procedure's own.
Sub Change(ByVal v)
    v(0) = "changed"
    ReDim Preserve v(5)
End Sub
Change a
MsgBox IsArray(a(0)) & UBound(a)                    ' expect: True1
' Array(a) keeps the value a had: a changed after is not changed in it.
n = Array(1)
m = Array(n)
n(0) = 2
MsgBox m(0)(0) & n(0)                               ' expect: 12
' ReDim Preserve keeps what fits, growing or shrinking, and leaves a copy taken before as it was.
ReDim g(3)
For i = 0 To 3 : g(i) = i * 10 : Next
before = g
ReDim Preserve g(1)
MsgBox UBound(g) & " " & Join(g, ",") & " " & Join(before, ",")   ' expect: 1 0,10 0,10,20,30
ReDim Preserve g(4)
MsgBox Join(g, ",") & "|" & IsEmpty(g(4))           ' expect: 0,10,,,|True
ReDim q(1, 1)
q(1, 1) = "corner"
On Error Resume Next
ReDim Preserve q(2, 1)
MsgBox Err.Number & " " & q(1, 1)                   ' expect: 9 corner
On Error GoTo 0
' Arrays nested 10,000 deep: made, copied, walked and freed.
deep = 0
For i = 1 To 10000 : deep = Array(deep) : Next
walk = deep
depth = 0
Do While IsArray(walk) : walk = walk(0) : depth = depth + 1 : Loop
MsgBox depth & " " & walk                           ' expect: 10000 0
