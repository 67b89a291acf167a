' Forms the parser takes as the language does: a hexadecimal literal followed at once by a
' keyword, a New expression or a procedure name in parentheses, a statement and the closing
' words of its block on one line, procedures and classes declared inside a block.
MsgBox ((&h01or&h02)=3) & " " & (&h10Mod 3) & " " & (&O7Xor 2) & " " & (&hF&And 6) ' expect: True 1 5 6
MsgBox TypeName(&h10&) & " " & TypeName(&hffFFffFF&) & " " & &hffFFffFF& & " " & TypeName(&hffFF&) & " " & &hffFF& ' expect: Integer Integer -1 Long 65535
MsgBox TypeName(&hFFFF) & " " & &hFFFF & " " & TypeName(&h10000) ' expect: Integer -1 Long

Class TestClass
  Public Value
  Public Sub PublicSub()
    MsgBox "PublicSub"
  End Sub
  Public Function Twice(n)
    Twice = 2 * n
  End Function
End Class
Call (New TestClass).PublicSub()                         ' expect: PublicSub
Set x = (New TestClass)
x.Value = 4
MsgBox TypeName(x) & " " & x.Value & " " & (New TestClass).Twice(3) ' expect: TestClass 4 6

Function SetA0(a)
  SetA0 = a & "!"
End Function
Sub Record(a)
  MsgBox "record " & a
End Sub
y = (SetA0)("x")
MsgBox y                                                 ' expect: x!
Call (((Record))) (("y"))                                ' expect: record y
w = ((SetA0))(1) : MsgBox w                             ' expect: 1!

Dim z
Sub Inline() : z = "inline" End Sub
Function Plus1(n) : Plus1 = n + 1 End Function
Sub Assigns()
  z = z & "+" End Sub
Class Holder
  Public Item End Class
Inline : Assigns
MsgBox z & " " & Plus1(1)                                ' expect: inline+ 2
Set h = New Holder : h.Item = 5 : MsgBox h.Item          ' expect: 5

If False Then
  Sub Hoisted()
    MsgBox "hoisted"
  End Sub
  Function HoistedValue()
    HoistedValue = "value"
  End Function
  Class HoistedClass
    Public Name
  End Class
End If
Hoisted                                                  ' expect: hoisted
MsgBox HoistedValue() & " " & TypeName(New HoistedClass) ' expect: value HoistedClass
For i = 1 To 2
  Sub InLoop() : MsgBox "in loop" : End Sub
Next
InLoop                                                   ' expect: in loop
