object Form2: TEveryKind
  Left = -5
  Top = 7
  Width = 320
  Height = 200
  Caption = 'Prova '#232' '#8364' "virgolette" \ fine'
  Color = clNavy
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clMaroon
  Font.Height = -13
  Font.Name = 'Arial'
  Font.Style = [fsBold, fsItalic, fsUnderline, fsStrikeOut]
  WindowState = wsMinimized
  PixelsPerInch = 96
  TextHeight = 16
  object Label1: TLabel
    Left = 1
    Top = 2
    Width = 30
    Height = 13
    Caption = 'riga uno'#13#10'riga due'#0'dopo uno zero'
    AutoSize = False
    Transparent = True
    Color = $00C0FFEE
    AccessibleLive = True
    AccessibleLiveFormat = '%s su 14'
    Visible = False
    AccessibleName = 'titolo'
    AccessibleDescription = 'in alto??=a sinistra'
    ParentFont = False
    Font.Height = 22
    Font.Name = 'Courier New'
    Font.Style = []
  end
  object Label2: TLabel
    Caption = ''
  end
  object Edit1: TEdit
    Left = 40
    Top = 50
    Width = 89
    Height = 21
    TabOrder = 2
    Text = 'gi'#224
    CharCase = ecUpperCase
    MaxLength = 10
    AutoSize = False
    Color = clRed
  end
  object Edit2: TEdit
    TabOrder = 0
    CharCase = ecLowerCase
  end
  object Button1: TButton
    TabOrder = 1
    Caption = '&Verifica'
    OnClick = Button1Click
  end
  object Button2: TButton
    Caption = 'Nessun gestore'
  end
  object Image1: TImage
    Width = 10
    Height = 10
    Picture.Data = @TGIFImage('left.gif')
    Drawing.Data = @TSVGImage('left.svg')
    Stretch = True
  end
  object Image2: TImage
  end
  object Bevel1: TBevel
    Shape = bsBox
    Style = bsRaised
  end
end
