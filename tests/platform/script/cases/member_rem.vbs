' "Rem" after a dot is a member name, read, written and called like any keyword after a dot;
' elsewhere it still starts a comment.
Class Memo
    Public [Rem]
End Class
Class Counter
    Public Count
    Public Sub [Rem](n)
        Count = Count + n
    End Sub
    Public Function Twice(n)
        Twice = 2 * n
    End Function
End Class

Set o = New Memo
o.Rem = 1
MsgBox o.Rem                     ' expect: 1
v = o.Rem : MsgBox v + 1         ' expect: 2
With o
    .Rem = "in With"
    MsgBox .Rem                  ' expect: in With
    w = .Rem & "!" : MsgBox w    ' expect: in With!
End With

Set c = New Counter
c.Count = 0
c.Rem 2
c.Rem(3)
Call c.Rem(4)
With c
    .Rem 5
    Call .Rem(6)
End With
MsgBox c.Count                   ' expect: 20

Rem a comment line: nothing runs
x = 1 : Rem a comment after a colon
MsgBox x                         ' expect: 1
y = 2 ' the word Rem in a comment
MsgBox y                         ' expect: 2
