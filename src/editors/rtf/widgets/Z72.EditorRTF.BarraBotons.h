#pragma once
// The rich-text button bar: two rows of buttons and combo boxes that turn a rich-text editor into
// the program's document editor (fonts, character styles, alignment, lists, indents, line spacing,
// borders and shading, merge and question fields, pictures, tables, links, page setup, zoom, the
// company letterhead, spell checking), with rulers, link clicks and file import and export.
#include "Z72.Util.Opcions.h"

#include <QByteArray>
#include <QFrame>
#include <QString>
#include <functional>

class QComboBox;
class QFontComboBox;
class QMouseEvent;
class QToolButton;
class QUrl;
class tLLFusionRTF;
class tZ72DocumentRTF;
class tZ72EditorRTF;
class tZ72SpeedButton;

// A merge field as the expression builder hands it to a rich text: display width in four digits,
// zero to two "?" marks, then the field or expression.
struct tZ72CampConstructorRTF {
    QString Nom;       // the field's name: display length in four digits, expression, "?" marks
    QString Text;      // what the field shows (trimmed display text)
    int Preguntes = 0; // "?" marks: 0 a merge field, else a question (an editable field)
    bool Valid() const { return !Text.trimmed().isEmpty(); }
};
tZ72CampConstructorRTF DesglossaExpressioConstructorRTF(const QString& parExpressio);

// The paper number of a page size in whole millimetres as it lies: 1 A4 (210 x 297, or 297 x 210
// landscape), 2 letter (216 x 279, or 279 x 216 landscape), 0 any other.
int PapelDeMidaRTF(int parAmpladaMm, int parAlcadaMm, bool parApaisada);
// Whether a hyperlink address may be opened by the desktop: http and https, in any letter case.
bool EsEnllacObrible(const QString& parAdreca);
// The whole letterhead a document shows (any header block with text).
bool TeMembreteRTF(const tZ72DocumentRTF& parDocument);

class TLLRTFGeneradorBarraBotons : public QFrame {
    Q_OBJECT
public:
    explicit TLLRTFGeneradorBarraBotons(QWidget* aOwner = nullptr);
    ~TLLRTFGeneradorBarraBotons() override;

    QWidget* WPToolPanel = nullptr;
    // Second row.
    tZ72SpeedButton *BotoF2 = nullptr, *BotoAJUDA = nullptr;
    QToolButton *BotoPAGINA = nullptr, *BotoMEMBRETE = nullptr, *BotoCAMPOS = nullptr, *BotoGRAFICO = nullptr,
                *BotoTABLA = nullptr, *BotoREAL = nullptr, *BotoLINIA = nullptr;
    QToolButton *BotoBUSCAR = nullptr, *BotoSUBSTITUIR = nullptr, *BotoCORTAR = nullptr, *BotoCOPIAR = nullptr,
                *BotoPEGAR = nullptr, *BotoUNDO = nullptr, *BotoUNIR = nullptr, *BotoPARTIR = nullptr,
                *BotoANTERIOR = nullptr, *BotoSEGUENT = nullptr, *BotoSENCER = nullptr, *BotoZOOMIN = nullptr,
                *BotoZOOMOUT = nullptr;
    QFrame* LiniaHoritzontal = nullptr;
    // First row.
    QToolButton *BotoNOIDENTAR = nullptr, *BotoIDENTAR = nullptr, *BotoNUMEROS = nullptr, *BotoPUNTS = nullptr,
                *BotoDRETA = nullptr, *BotoJUSTIFICAR = nullptr, *BotoCENTRE = nullptr, *BotoESQUERRA = nullptr,
                *BotoLINK = nullptr, *BotoTATXAT = nullptr, *BotoSUBINDEX = nullptr, *BotoSUPERINDEX = nullptr,
                *BotoSUBRATLLAT = nullptr, *BotoCURSIVA = nullptr, *BotoNEGRETA = nullptr, *BotoBORDERS = nullptr;
    QFontComboBox* ComboFontName = nullptr;
    QComboBox *ComboFontSize = nullptr, *ComboFontColor = nullptr, *ComboFonsColor = nullptr,
              *ComboParFonsColor = nullptr, *ComboInterlineat = nullptr;

    tZ72EditorRTF* EditorRTF() const { return fEditorRTF; }
    // Attaches an editor (events, rulers, zoom to the page width).
    void SetEditorRTF(tZ72EditorRTF* parEditor);
    bool NomesUnaLinea() const { return fNomesUnaLinea; }
    // One-line mode: 36 pixels high, the second row hidden; 78 pixels with it otherwise.
    void SetNomesUnaLinea(bool parValor);

    enum tRegles { ssNone, ssHorizontal, ssVertical, ssBoth };
    tRegles Regles = ssBoth;
    QWidget* HorizontalRuler = nullptr;
    QWidget* VerticalRuler = nullptr;
    // Set whenever the attached editor's text changes (the owner reads and clears it).
    bool RTFHaCanviat = false;
    bool MostrarNomesTaulaINI = false;
    bool MostrarNomesTaulaINIiUSU = false;
    QString MostrarTaula;
    tZ72Opcions OpcionsPerConstructorExpressions;

    // What the report designer tells the bar when it owns it.
    bool PropietariDissenyador = false;
    bool DissenyadorEditantMembrete = false;        // editing a letterhead: no question fields
    bool DissenyadorEditantMembreteCartes = false;  // a letter letterhead: the INI table is offered too
    tLLFusionRTF* FusioRTF = nullptr;               // the merge part whose page the editor shows
    // The designer's letterhead stream for texts; false when it has none.
    std::function<bool(QByteArray& parMembrete)> OnMembreteDissenyador;
    // The expression builder; by default the program's (MostraConstructorExpressions).
    std::function<int(tZ72Opcions& parOpcions)> OnConstructorExpressions;
    // The company's stored letterhead for texts; by default the setting "I_MEMBRTXT".
    std::function<QByteArray()> OnMembreteEmpresa;
    // The built-in report formats ("Z72MembreteMasterTxt"); the report lists install it.
    static std::function<QByteArray(const QString& parNom)> OnDonaStreamLlistatMaster;
    // Opens a link; by default the desktop's opener.
    static std::function<bool(const QUrl& parUrl)> OnObreEnllac;
    // File dialogs: answers the chosen file (empty when cancelled) and the filter position (1-based).
    // Tests answer in place of the dialogs.
    std::function<QString(bool parDesar, int& parFiltre)> OnDemanaFitxer;
    // The picture dialog.
    std::function<QString()> OnDemanaImatge;

    // The file filter of import and export.
    static QString FiltreFitxers();

    void ImportaArxiu();
    bool ExportaArxiu();
    // Loads one file into the editor (import steps 2 to 5); false after telling the user.
    bool ImportaFitxer(const QString& parFitxer);
    // Writes the document to one file in the format of its extension; false on failure.
    bool EscriuFitxer(const QString& parFitxer) const;
    // The name an export writes for a chosen name and filter (1-based).
    static QString NomExportacio(const QString& parNom, int parFiltre);

    void BotoTABLAClick();
    void BotoGRAFICOClick();
    // Inserts a picture file at the caret; false (after telling the user) when it cannot be read.
    bool InsereixImatge(const QString& parFitxer);
    // Inserts an empty table at the caret (what the size picker chose).
    void InsereixTaula(int parFiles, int parColumnes);
    void BotoCAMPOSClick();
    // Inserts a builder result at the caret; false when there was nothing to insert.
    bool InsereixCampConstructor(const QString& parExpressio);
    void BotoPAGINAClick();
    // Applies page-setup options (as the page dialog returns them) to the document.
    void AplicaOpcionsPagina(const tZ72Opcions& parOpcions);
    // The options the page dialog opens with.
    tZ72Opcions OpcionsPagina() const;
    void BotoZOOMOUTClick();
    void BotoZOOMINClick();
    void BotoSENCERClick();
    void BotoLINIAClick();
    void BotoREALClick();
    void BotoF2Click();
    void BotoBORDERSClick();
    tZ72Opcions OpcionsVores() const;
    void AplicaOpcionsVores(const tZ72Opcions& parOpcions);
    void ComboInterlineatClick();
    void BotoLINKClick();
    // Applies the hyperlink dialog's address at the caret.
    void AplicaEnllac(const QString& parAdreca);
    void BotoMEMBRETEClick();
    // The letterhead stream in the order designer, company, master.
    QByteArray DonaMembrete() const;
    // Removes the headers of the document.
    void TreuMembrete();
    // Applies a letterhead document; false after telling the user when nothing could be applied.
    bool AplicaMembrete(const QByteArray& parMembrete, bool parAvisa = true);
    // The page-number footer of every page ("- PAGE -").
    void CreaPeuNumeroPagina();
    // Follows a link (the link's address): only http and https are opened.
    void SegueixEnllac(const QString& parAdreca);

signals:
    // The attached document changed (text, page, letterhead, borders, fields).
    void DocumentModificat();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    tZ72EditorRTF* fEditorRTF = nullptr;
    bool fNomesUnaLinea = false;
    QList<QWidget*> fSegonaFila;
    QList<QMetaObject::Connection> fConnexions;
    QString fCarpeta;
    QString fEnllacSota;  // the link under the mouse
    QPoint fPremut;
    bool fPremutEnllac = false;
    void MarcaCanviat();
    void ConstrueixBotons();
    void CarregaImatges();
    void AcabaAccio();
    void SeguentPagina(int parSentit);
    void AjustaAmplada();
    void ActualitzaFormat();
    void ActualitzaBotonsEdicio();
    void CreaRegles();
    void PosaFormatCaracter(const std::function<void(class QTextCharFormat&)>& parCanvi);
    void Llista(int parEstil);
    void Sagnia(int parPas);
    void Cerca(bool parSubstitueix);
    QString EnllacEn(const QPoint& parPosicioVista) const;
    QPoint PosicioDocument(const QPoint& parPosicioVista) const;
    void MarcaEnllac(const QString& parAdreca, const QPoint& parPos);
    void AvisaError(int parIdText, const QString& parDetall = QString()) const;
};
