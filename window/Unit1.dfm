object Form1: TForm1
  Left = 10
  Top = -1
  Width = 633
  Height = 454
  Caption = 'Frondivia 1'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -16
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  WindowState = wsMaximized
  PixelsPerInch = 96
  TextHeight = 20
  object Edit1: TEdit
    Left = 192
    Top = 48
    Width = 89
    Height = 25
    AccessibleName = 'Casella 1'
    AccessibleDescription = 'pagina sinistra, in alto a destra, sotto il ramo'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 0
  end
  object Button4: TButton
    Left = 16
    Top = 392
    Width = 75
    Height = 33
    Caption = 'Autore'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 14
    OnClick = Button4Click
  end
  object Label4: TLabel
    Left = 107
    Top = 400
    Width = 3
    Height = 16
    Caption = ''
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Button3: TButton
    Left = 40
    Top = 96
    Width = 121
    Height = 57
    Caption = 'Esci'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 17
    OnClick = Button3Click
  end
  object Button1: TButton
    Left = 208
    Top = 392
    Width = 169
    Height = 33
    Caption = 'Verifica'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
    TabOrder = 15
    OnClick = Button1Click
  end
  object Label1: TLabel
    Left = 392
    Top = 392
    Width = 13
    Height = 29
    AccessibleLive = True
    AccessibleLiveFormat = '%s su 14'
    Caption = '0'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clNavy
    Font.Height = -24
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label2: TLabel
    Left = 424
    Top = 392
    Width = 57
    Height = 29
    Caption = 'su 14'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clGreen
    Font.Height = -24
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Bevel2: TBevel
    Left = 384
    Top = 392
    Width = 105
    Height = 33
    Shape = bsBox
    Style = bsLowered
  end
  object Bevel4: TBevel
    Left = 96
    Top = 392
    Width = 105
    Height = 33
    Shape = bsBox
    Style = bsLowered
  end
  object Image1: TImage
    Left = 16
    Top = 0
    Width = 273
    Height = 361
    AccessibleName = 
      'Pagina sinistra del bosco: in alto un nastro rosso con la scritta Il bosco incantato e una grande lavagna di legno vuota. ' +
      'In alto a destra, su un ramo, un grosso uccello notturno con gli occhi arancioni e due ciuffi sulla testa; sotto, un cespuglio pieno di frutti rossi ' +
      'e un animale grigio con la mascherina nera sugli occhi e la coda ad anelli. ' +
      'In basso a sinistra, affacciato alla tana di un grande tronco, un animaletto grigio dalla coda folta; ' +
      'in basso a destra, lungo il sentiero, una figura con il cappello nero a punta, il mantello viola e una bacchetta con la stella.'
    Picture.Data = @TGIFImage('left.gif')
    Drawing.Data = @TSVGImage('left.svg')
    Stretch = True
  end
  object Image2: TImage
    Left = 288
    Top = 0
    Width = 305
    Height = 361
    AccessibleName = 
      'Pagina destra del bosco: a sinistra un grande tronco con una faccia sorridente. ' +
      'In alto, su un ramo, un piccolo uccello notturno tondo con gli occhi gialli. ' +
      'Al centro, nel prato, tre cappelli rossi a pois bianchi; a destra un cartello con la scritta Bosco e, sotto, un uccello tutto nero dal becco robusto. ' +
      'Al centro un animale rossiccio con una grande coda folta arricciata, che tiene una nocciola; a sinistra un animale bruno e tozzo, in piedi sulle zampe posteriori. ' +
      'In basso a sinistra un animale scuro con lunghi aculei bianchi e neri; in basso al centro, tra le foglie, frutti marroni con il cappuccio; ' +
      'a destra, aggrappato al tronco, un uccello bianco e nero con il berretto rosso.'
    Picture.Data = @TGIFImage('right.gif')
    Drawing.Data = @TSVGImage('right.svg')
    Stretch = True
  end
  object Label7: TLabel
    Left = 56
    Top = 352
    Width = 487
    Height = 32
    Caption = 
      ' ALBERO - BACCHE - CIVETTA - CORVO - FUNGHI - GHIANDE - GHIRO - GUFO '#13#10' MARMOTTA - PICCHIO - PORCOSPINO - PROCIONE - SCOIATTOLO - STREGA '
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Bevel5: TBevel
    Left = 56
    Top = 352
    Width = 489
    Height = 33
    Shape = bsBox
    Style = bsLowered
  end
  object Label3: TLabel
    Left = 40
    Top = 56
    Width = 123
    Height = 29
    Caption = ' Frondivia - 1'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -24
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Button2: TButton
    Left = 496
    Top = 392
    Width = 97
    Height = 33
    Caption = 'Ricomincia'
    TabOrder = 16
    OnClick = Button2Click
  end
  object Edit2: TEdit
    Left = 176
    Top = 88
    Width = 89
    Height = 17
    AccessibleName = 'Casella 2'
    AccessibleDescription = 'pagina sinistra, in alto a destra, sopra il cespuglio'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 1
  end
  object Edit3: TEdit
    Left = 184
    Top = 184
    Width = 89
    Height = 17
    AccessibleName = 'Casella 3'
    AccessibleDescription = 'pagina sinistra, a met'#224' altezza, a destra, sopra il sentiero'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 2
  end
  object Edit4: TEdit
    Left = 40
    Top = 296
    Width = 89
    Height = 17
    AccessibleName = 'Casella 4'
    AccessibleDescription = 'pagina sinistra, in basso a sinistra, sul grande tronco'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 3
  end
  object Edit5: TEdit
    Left = 168
    Top = 296
    Width = 89
    Height = 17
    AccessibleName = 'Casella 5'
    AccessibleDescription = 'pagina sinistra, in basso a destra, sul sentiero'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 4
  end
  object Edit6: TEdit
    Left = 296
    Top = 48
    Width = 89
    Height = 33
    AccessibleName = 'Casella 6'
    AccessibleDescription = 'pagina destra, in alto a sinistra, sul grande tronco'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 5
  end
  object Edit7: TEdit
    Left = 400
    Top = 72
    Width = 89
    Height = 17
    AccessibleName = 'Casella 7'
    AccessibleDescription = 'pagina destra, in alto, al centro, sotto il ramo'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 6
  end
  object Edit8: TEdit
    Left = 416
    Top = 136
    Width = 89
    Height = 17
    AccessibleName = 'Casella 8'
    AccessibleDescription = 'pagina destra, poco sopra la met'#224', al centro'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 7
  end
  object Edit9: TEdit
    Left = 296
    Top = 184
    Width = 89
    Height = 17
    AccessibleName = 'Casella 9'
    AccessibleDescription = 'pagina destra, a met'#224' altezza, a sinistra, ai piedi del grande tronco'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 8
  end
  object Edit10: TEdit
    Left = 488
    Top = 208
    Width = 89
    Height = 17
    AccessibleName = 'Casella 10'
    AccessibleDescription = 'pagina destra, a met'#224' altezza, a destra, vicino al tronco di destra'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 9
  end
  object Edit11: TEdit
    Left = 376
    Top = 240
    Width = 89
    Height = 17
    AccessibleName = 'Casella 11'
    AccessibleDescription = 'pagina destra, poco sotto la met'#224', al centro'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 10
  end
  object Edit12: TEdit
    Left = 304
    Top = 288
    Width = 89
    Height = 17
    AccessibleName = 'Casella 12'
    AccessibleDescription = 'pagina destra, in basso a sinistra'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 11
  end
  object Edit13: TEdit
    Left = 480
    Top = 280
    Width = 89
    Height = 25
    AccessibleName = 'Casella 13'
    AccessibleDescription = 'pagina destra, in basso a destra, sul tronco di destra'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 12
  end
  object Edit14: TEdit
    Left = 376
    Top = 328
    Width = 89
    Height = 17
    AccessibleName = 'Casella 14'
    AccessibleDescription = 'pagina destra, in fondo, al centro'
    AutoSize = False
    CharCase = ecUpperCase
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    MaxLength = 10
    ParentFont = False
    TabOrder = 13
  end
end
