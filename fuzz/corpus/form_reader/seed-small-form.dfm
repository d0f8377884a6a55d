object Form1: TForm1
  Left = 0
  Top = -1
  Width = 320
  Height = 240
  Caption = 'Prova'#13#10'l''altra riga' +
    ' continua'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'MS Sans Serif'
  Font.Style = [fsBold, fsItalic]
  WindowState = wsNormal
  PixelsPerInch = 96
  TextHeight = 20
  object Edit1: TEdit
    Left = $10
    Top = 8
    Width = 89
    Height = 25
    AccessibleName = 'Casella 1'
    AutoSize = False
    CharCase = ecUpperCase
    MaxLength = 10
    Text = 'gufo'
    Color = $00FFFF
    TabOrder = 1
  end
  object Button1: TButton
    Left = 8
    Top = 40
    Width = 75
    Height = 33
    Caption = 'Verifica'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 8
    Top = 80
    Caption = #71#85#70#79
    AutoSize = True
    Transparent = False
    Color = clWhite
    Font.Style = []
    ParentFont = False
  end
  object Bevel1: TBevel
    Left = 4
    Top = 76
    Width = 105
    Height = 33
    Shape = bsBox
    Style = bsRaised
  end
  object Image1: TImage
    Left = 120
    Top = 8
    Width = 64
    Height = 64
    Stretch = True
    Picture.Data = {
      0954474946496D6167654200000047494638396104000400810000FF00000080
      00000080FFFFFF21F904010000020021FE05626F73636F002C00000000040004
      0000020A44A811A146841A116A05003B}
  end
end
