' The RegExp object as page scripts use it: New RegExp, the collections with Count, Item, default
' members and For Each, a GetRef function as the replacement, and the errors of each part.
Set re = New RegExp
MsgBox TypeName(re)                                     ' expect: IRegExp2
re.Pattern = "(\w+)@(\w+)\.com"
re.Global = True
re.IgnoreCase = True
Set found = re.Execute("Ann@Example.com, bob@test.COM")
MsgBox TypeName(found) & " " & found.Count              ' expect: IMatchCollection2 2
For Each m In found
  MsgBox m & " " & m.FirstIndex & " " & m.Length        ' expect: Ann@Example.com 0 15
Next                                                    ' expect: bob@test.COM 17 12
Set first = found(0)
MsgBox TypeName(first) & " " & first.Value              ' expect: IMatch2 Ann@Example.com
MsgBox found.Item(1).SubMatches(0) & " " & first.SubMatches.Item(1) ' expect: bob Example
MsgBox TypeName(first.SubMatches) & " " & first.SubMatches.Count    ' expect: ISubMatches 2
For Each part In found(1).SubMatches
  s = s & "<" & part & ">"
Next
MsgBox s                                                ' expect: <bob><test>
MsgBox re.Execute("a@b.com")(0).SubMatches(1)           ' expect: b
MsgBox re.Replace("Ann@Example.com", "$2:$1")           ' expect: Example:Ann

' A group that took no part is Empty.
re.Pattern = "(a)|(b)"
MsgBox IsEmpty(re.Execute("b")(0).SubMatches(0))        ' expect: True

' A GetRef function as the replacement gets the match, the submatches, the position and the text.
Function Shout(match, word, position, text)
  Shout = UCase(word) & position & Len(text)
End Function
re.Pattern = "(\w)x"
MsgBox re.Replace("axbxc", GetRef("Shout"))             ' expect: A05B25c

' A script's class named RegExp does not hide the built-in object.
Class RegExp
  Public Pattern
End Class
Set other = New RegExp
MsgBox TypeName(other)                                  ' expect: IRegExp2

On Error Resume Next
x = found(2)
MsgBox Err.Number                                       ' expect: 5
Err.Clear
found.Count = 3
MsgBox Err.Number                                       ' expect: 438
Err.Clear
first.Value = "x"
MsgBox Err.Number                                       ' expect: 438
Err.Clear
x = re.Test()
MsgBox Err.Number                                       ' expect: 450
Err.Clear
re.Pattern = "a(b"
x = re.Test("ab")
MsgBox Err.Number & " " & Err.Description               ' expect: 5020 Expected ')' in regular expression
Err.Clear
re.Pattern = "^(\d+)+$"
x = re.Test("12345678901234567890123456789012345678x")
MsgBox Err.Number & " " & Err.Description               ' expect: 28 Out of stack space
Err.Clear
x = re.Replace("a", Nothing)
MsgBox Err.Number                                       ' expect: 91
