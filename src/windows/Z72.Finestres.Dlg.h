#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTextEdit;
class QWidget;
class tZ72BotoLlarg;

// Kinds of message dialog: they choose the sound and the icon.
enum tZ72TipusDialeg { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// The icons of the dialog kinds.
enum tZ72IconaMissatge { imAvis, imError, imInformacio, imPregunta };

// Button-set bits beyond Yes (1), No (2), OK (4) and Cancel (8) of the global state's
// tZ72BotoMissatge. Abort and Retry share one button and are never both set.
inline constexpr int mbAbort = 0x10;
inline constexpr int mbRetry = 0x20;
inline constexpr int mbIgnore = 0x40;

// Default-button codes: which button takes the focus when the dialog opens.
enum tZ72BotoDefecte { bdSi = 0, bdNo = 1, bdAceptar = 2, bdCancelar = 3, bdAbortar = 4, bdReintentar = 5, bdIgnorar = 6 };

// Result codes beyond mrOk (1), mrCancel (2), mrYes (6), mrNo (7) of the helper library.
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;

// The program's modal message dialog: an icon by kind, the marked-up text and up to three wide
// buttons right-aligned in a fixed order. One instance per call (see MostraMissatge).
class TZ72DLGF : public QDialog {
    Q_OBJECT
public:
    explicit TZ72DLGF(QWidget* parent = nullptr);

    // Lays the dialog out for a message without showing it: text, kind, buttons, help context,
    // caption and default-button code.
    void Prepara(const QString& parTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                 int parBotoDefecte);

    // The window's outer height as the layout computes it (frame included).
    int AlcadaFinestra() const { return fAlcadaFinestra; }
    // Lines the text takes at its width (wrapped lines included, a last empty line not).
    int LiniesTexte() const { return fLinies; }
    // The icon shown for the kind.
    tZ72IconaMissatge Icona() const { return fIcona; }
    int ContextAjuda() const { return fAjuda; }
    // The button that takes the focus when the dialog opens.
    QWidget* BotoInicial() const { return fBotoInicial; }
    // The shown buttons, left to right.
    QList<tZ72BotoLlarg*> BotonsVisibles() const;

    // Key handling of the form (Qt key code; set to 0 when the key was used).
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    QWidget* Panell = nullptr;
    QLabel* ImageIcona = nullptr;
    QTextEdit* Texto = nullptr;
    tZ72BotoLlarg* Cancelar = nullptr;
    tZ72BotoLlarg* Aceptar = nullptr;
    tZ72BotoLlarg* No = nullptr;
    tZ72BotoLlarg* Si = nullptr;
    tZ72BotoLlarg* Reintentar = nullptr;
    tZ72BotoLlarg* Ignorar = nullptr;

public slots:
    // Closing the dialog any other way than a button answers Cancel.
    void reject() override;

protected:
    void FormCreate();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int fAlcadaFinestra = 0;
    int fLinies = 0;
    int fAjuda = 0;
    tZ72IconaMissatge fIcona = imAvis;
    QWidget* fBotoInicial = nullptr;
};

// Shows a message modally and answers the code of the pressed button (mrOk, mrCancel, mrYes,
// mrNo, mrAbort, mrRetry, mrIgnore; mrCancel for the close box).
int MostraMissatge(const QString& parTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                   int parBotoDefecte);
// The same with message and caption read from the interface language by text id.
int MostraMissatgeId(int parIdTexte, int parTipus, int parBotons, int parAjuda, int parIdTitol, int parBotoDefecte);
// The same with only the caption read by text id.
int MostraMissatgeTitolId(const QString& parTexte, int parTipus, int parBotons, int parAjuda, int parIdTitol,
                          int parBotoDefecte);
// The same with only the message read by text id.
int MostraMissatgeTexteId(int parIdTexte, int parTipus, int parBotons, int parAjuda, const QString& parTitol,
                          int parBotoDefecte);

// Rewrites the text of a rich-text control: "\xd" breaks the line, "{b}"..."{n}" is bold and
// "{s}"..."{n}" underlined; runs do not nest, and markup that is not closed stays as text.
// Sets the control's width too.
void FormataTexteMissatge(QTextEdit* parControl, int parAmplada);

// Makes this dialog the program's questions, information boxes and confirmation hook in place
// of the plain Qt boxes of the start-up.
void InstallaMissatgesFramework();
