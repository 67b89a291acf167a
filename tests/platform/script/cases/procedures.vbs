' Subs, Functions, ByRef and ByVal, parentheses rules.
Later
Sub Later()
    MsgBox "hoisted"
End Sub
' expect: hoisted
Function Add(a, b)
    Add = a + b
End Function
Sub Inc(x)
    x = x + 1
End Sub
Sub IncVal(ByVal x)
    x = x + 1
End Sub
MsgBox Add(2, 3)
' expect: 5
v = 1
Inc v
MsgBox v
' expect: 2
Inc (v)
MsgBox v
' expect: 2
Call Inc(v)
MsgBox v
' expect: 3
IncVal v
MsgBox v
' expect: 3
Function Fact(n)
    If n <= 1 Then
        Fact = 1
    Else
        Fact = n * Fact(n - 1)
    End If
End Function
MsgBox Fact(10)
' expect: 3628800
Sub Early(x)
    If x Then Exit Sub
    MsgBox "not early"
End Sub
Early True
Early False
' expect: not early
Function NoResult()
End Function
MsgBox IsEmpty(NoResult())
' expect: True
g = 10
Sub UsesGlobal()
    g = g + 1
    localOnly = 5
End Sub
UsesGlobal
MsgBox g
' expect: 11
MsgBox IsEmpty(localOnly)
' expect: True
Dim arr(2)
arr(1) = 7
Inc arr(1)
MsgBox arr(1)
' expect: 8
Sub Swap(a, b)
    Dim t
    t = a : a = b : b = t
End Sub
p = "x" : q = "y"
Swap p, q
MsgBox p & q
' expect: yx
MsgBox ADD(1, 1)
' expect: 2
Function Twice(n)
    Twice = n * 2
    Exit Function
    Twice = 0
End Function
MsgBox Twice(4)
' expect: 8
Sub Two(a, b)
    MsgBox a & b
End Sub
Two (1), 2
' expect: 12
Two (1) + 1, 2
' expect: 22
Call Two("c", "d")
' expect: cd
Function Counter()
    Counter = 1
    Counter = Counter + 1
End Function
MsgBox Counter
' expect: 2
Sub Outer()
    Dim k
    k = 1
    Inner k
    MsgBox k
End Sub
Sub Inner(ByRef value)
    value = value * 10
End Sub
Outer
' expect: 10
' A Sub named Stop is called by the Stop statement (with none, Stop does nothing).
Sub Stop()
    MsgBox "a Sub named Stop"
End Sub
If True Then Stop
' expect: a Sub named Stop
