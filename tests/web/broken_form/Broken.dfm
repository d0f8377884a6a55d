object Form1: TBrokenForm
  Caption = 'Broken form'
  PixelsPerInch = 96
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'Press'
    OnClick = Button1Click
  end
end
