' CreateObject("VBScript.RegExp") gives a RegExp as New RegExp does; every other class is refused.
Set re = CreateObject("VBScript.RegExp")
MsgBox TypeName(re)              ' expect: IRegExp2
re.Pattern = "\d+"
re.Global = True
MsgBox re.Replace("a1b22", "#")  ' expect: a#b#
Set other = CreateObject("vbscript.regexp")
other.Pattern = "b"
MsgBox other.Test("abc")         ' expect: True
MsgBox re Is other               ' expect: False
On Error Resume Next
Set fso = CreateObject("Scripting.FileSystemObject")
MsgBox Err.Number                ' expect: 429
Err.Clear
Set d = CreateObject("Scripting.Dictionary")
MsgBox Err.Number                ' expect: 429
Err.Clear
Set g = GetObject("VBScript.RegExp")
MsgBox Err.Number                ' expect: 429
