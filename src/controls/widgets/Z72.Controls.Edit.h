#pragma once
#include "Z72.Core.TipusDada.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.System.h"

#include <QDateTime>
#include <QFlags>
#include <QLineEdit>
#include <QStringList>
#include <QVariant>
#include <functional>

class QPainter;
class QToolButton;

// Framework messages of the input controls, as tZ72MissatgeEvent numbers.
inline constexpr int WM_ControlEnfocat = 1624;       // to the owning form: a control got the focus
inline constexpr int WM_ControlModificat = 1625;     // to the owning form: a control's text changed
inline constexpr int WM_MostraCalendari = 1904;      // to the main window: open the calendar (WParam: the edit)
inline constexpr int WM_VerificaIBAN = 1133;         // to the main window: check the IBAN of the active edit
inline constexpr int WM_CorreccioOrtografica = 1894; // to the main window: -1 toggle live checking, -3 check now

// Inner button of an edit.
enum tZ72TipusBotoDinsEdit {
    TbCapBoto,
    TbVerificar,
    TbVerificarNif,
    TbVerificarIBAN,
    TbDropDown,
    TbDropDownNoEditable,
    TbDesplegaCalendari,
};

enum tZ72EditOpcio {
    toe_SBCAceptaAsterisc = 0x1,  // a sub-account may end in "*"
    toe_AcceptaHoraEnBlanc = 0x2,  // a time may be left empty
    toe_AcceptaDataEnBlanc = 0x4,  // a date may be left empty
};
using tZ72EditSetOpcions = QFlags<tZ72EditOpcio>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72EditSetOpcions)

class tZ72Edit;

// Program-wide insert (false) or overwrite (true) mode of every editor; main thread only.
extern bool ModeSobreescriure;
// Called when an edit loses the focus and when it is destroyed (the macro player's resume step).
extern std::function<void()> OnSortirControl;

// The owner may change the colours just before painting.
using tZ72ObteColors = std::function<void(tZ72Edit* sender, TColor& fontColor, TColor& brushColor)>;
// Owner validation: may correct the text; shows messages only when parMostrarMissatges.
using tZ72EditValidaEvent =
    std::function<bool(tZ72Edit* sender, QString& stringAValidar, bool parMostrarMissatges)>;
// The table dictionary's field validation.
using tZ72ValidaEvent =
    std::function<bool(const QString& parCampAValidar, bool parNomesRetornaExpressio, QString& parExpressio,
                       QString& parValoraValidar, bool parPotMostrarMissatges)>;

// The typed one-line input box: knows the kind of value it holds, accepts only what fits it,
// shows the value formatted and gives it back unformatted, completes and validates it on exit,
// and moves between fields with Enter and Backspace.
class tZ72Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit tZ72Edit(QWidget* parent = nullptr);
    ~tZ72Edit() override;

    // --- Properties ---
    QString CampTaula;
    bool Formatat = true;
    int LongitudDecimals = 0;
    int Longitud = 30;
    tZ72EditSetOpcions Opcions;
    bool ManualINTRO = false;
    bool ManualRETRO = false;
    bool MostraCondicions = true;
    bool Majuscules = false;
    bool Minuscules = false;
    bool AutoSelect = true;
    bool DataAmbAny4Digits = false;
    bool DataAcceptaDia0Mes0Any0 = false;

    tZ72TipusDada Tipus() const { return fTipus; }
    virtual void SetTipus(tZ72TipusDada valor);
    tZ72TipusBotoDinsEdit TipusBoto() const { return fTipusBoto; }
    void SetTipusBoto(tZ72TipusBotoDinsEdit valor);
    // Maximum length of the text, 0 for none.
    int MaxLength() const { return fMaxLength; }
    void SetMaxLength(int valor);
    // Stands in for a memo: the text sits at the top of a taller box and End can finish the form.
    bool SimulaMemo() const { return fSimulaMemo; }
    void SetSimulaMemo(bool valor);
    // Fits the width to MaxLength characters of the fixed-pitch font, plus the inner button.
    void RecalculaWidthSegonsMaxLen();

    // --- Events and hooks (empty: nothing happens) ---
    std::function<void(tZ72Edit*)> OnPulsaBusca;  // inner button and F3
    tZ72ObteColors OnObteColors;
    tZ72EditValidaEvent OnValida;
    tZ72ValidaEvent OnValidaSegonsCamp;
    std::function<void(tZ72Edit*)> OnMostraCalendari;  // fired by the calendar when it opens for this edit
    // The owner's key handler; true when it consumed the key.
    std::function<bool(tZ72Edit*, QKeyEvent*)> OnKeyDown;

    // --- Public fields ---
    QString vOriginal;
    QString TexteInicial;
    bool ReplaceModeAlEnfocar = true;
    QChar UltimKeyPressRealPolsat;
    bool ObligaAlineacioDreta = false;
    QString vBusca;
    QVariant Maxim;
    QVariant Minim;
    bool JaValidatOK = false;
    // Only these Latin-1 characters may be typed or pasted; empty: any.
    QString CaractersValids;
    // Completes partial dates and times; null: the user's working date.
    QDateTime DataDefecte;

    // --- Value ---
    QString TextSenseFormat() const;
    void SetTextSenseFormat(const QString& valor);
    QString TexteInicialSenseFormat() const;
    int TextAsInteger() const;
    Money TextAsCurrency() const;
    QDateTime Date() const;
    void SetDate(const QDateTime& valor);

    // Completes, bounds and validates t; true lets the user leave the field.
    virtual bool Valida(QString& parTexteAValidar, bool parMostrarMissatges, bool parAplicarMaxMin);
    // Validates the current value and writes the corrected value back when it passes.
    bool Valida(bool parMostrarMissatges);

    // --- Lists of allowed values ---
    const QStringList& ComboItems() const { return fComboItems; }
    void SetComboItems(const QStringList& items) { fComboItems = items; }
    void PosaItemsAEditCombo(const QString& parItems);
    int ComboItemIndex() const;
    void SetComboItemIndex(int index);

    // --- Actions ---
    virtual void PulsaBotoDinsEdit(int n);
    virtual void ArreglaCaret();
    // Pastes the clipboard text after cleaning it for the kind (Ctrl+V, Shift+Insert, menu).
    void Enganxa();
    // The pasted text cleaned for this edit; false with a reason when the paste is refused.
    bool NetejaTextEnganxat(const QString& text, QString& resultat, QString* motiu = nullptr) const;
    QToolButton* Boto() const { return fBoto; }
    // Width of the block caret of overwrite mode, 0 when the caret is the normal line.
    int AmpleCaret() const { return fAmpleCaret; }
    // The font and background colours the edit paints with now (program colours, enabled or
    // disabled, after OnObteColors).
    void DonaColors(TColor& fontColor, TColor& fonsColor) const;
    // Splits the shown text by the search criterion vBusca into a prefix, the match painted in
    // red and the rest.
    void PecesCriteriBusca(QString& prefix, QString& coincidencia, QString& resta) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool teclaAvancada(QKeyEvent* e);
    bool navegaCamp(QKeyEvent* e);
    void teclaCaracter(QKeyEvent* e, QChar k);
    void mascaraData(QChar k);
    void mascaraHora(QChar k);
    void suprimeixMascara();
    void buidaSeleccioMascara();
    void obreCalculadora();
    void sobreescriuCaracterActual(QChar k);
    bool numeroCap(const QString& text) const;
    void aplicaColors();
    void PintaAmbCriteriBusca(QPainter& pintor);
    bool esPreguntaFormula() const;
    bool valorIncomplet() const;
    void aplicaAlineacio();
    void colocaBoto();
    void postaAlFormulari(int numero);
    void postaAlPrincipal(int numero, const QVariant& wParam);
    QString referenciaData() const;
    QTime horaDefecte() const;
    int decimalsEfectius() const;

    tZ72TipusDada fTipus = tCaracter;
    tZ72TipusBotoDinsEdit fTipusBoto = TbCapBoto;
    int fMaxLength = 0;
    QToolButton* fBoto = nullptr;
    QStringList fComboItems;
    bool fSortint = false;
    bool fSimulaMemo = false;
    bool fDins = false;  // the focus entered the field and has not left it for another field
    int fAmpleCaret = 0;  // width of the block caret, 0 for the normal caret
    bool fDecimalsRefusats = false;  // the last key was a refused decimal separator, or a digit after it
    bool fCaretAlFinal = false;  // overwrite mode put the caret back on the last place of a full field
};

// Inputs of filter conditions and of formulas; other subsystems fill the texts.
class tZ72EditCondicions : public tZ72Edit {
    Q_OBJECT
public:
    using tZ72Edit::tZ72Edit;
    QString Taules;
};

class tZ72EditFormules : public tZ72Edit {
    Q_OBJECT
public:
    using tZ72Edit::tZ72Edit;
    QString Taules;
    QString Variables;
};
