#pragma once
// Questions asked when a rich text is printed or sent: its merge fields whose name ends in "?"
// (asked for every document) or "??" (asked once for a whole mailing) are answered in a window
// that shows the document protected, where only the questions take typing.
#include "Llistats.Motor.Definicions.h"
#include "Z72.Finestres.h"

#include <QByteArray>
#include <QList>
#include <QTextObjectInterface>

class QWidget;
class tZ72Button;
class tZ72SpeedButton;
class tZ72EditorRTF;

// The main window's message that asks the questions of a rich text (WParam: a
// tZ72PeticioPreguntesRTF*).
inline constexpr int WM_DemanaPreguntesRTF = 1906;

// What message 1906 carries: the editor with the merged document and the two answer lists.
struct tZ72PeticioPreguntesRTF {
    tZ72EditorRTF* Editor = nullptr;
    QList<PreguntesList>* Locals = nullptr;
    QList<PreguntesList>* Globals = nullptr;
};
Q_DECLARE_METATYPE(tZ72PeticioPreguntesRTF*)

// The text of a question that shows no answer.
QString MarcaPreguntaInvisible();

// The end mark of a question in the questions window: it widens the field to its box width
// (characters x 105 twips; 15 twips in a table cell) less the width of the text already typed,
// never below 0.
class tZ72MarcaFiCamp : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;
    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;
};

class tZ72FinestraEditorRTFPreguntes : public TZ72FinestraF {
    Q_OBJECT
public:
    tZ72FinestraEditorRTFPreguntes(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~tZ72FinestraEditorRTFPreguntes() override;

    QWidget* PanellPeu = nullptr;
    QWidget* PanelBotonsINTESC = nullptr;
    tZ72Button* BotoINT = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;
    tZ72EditorRTF* EditorRTF = nullptr;

    // Shows the window over the RTF document in parStream; true when the user accepted, and then
    // parStream holds the answered document. parNomDocument is not used.
    static bool ObraPreguntesRTF(QByteArray& parStream, const QString& parNomDocument, bool parCalFerPreguntesGLOBALS);

    void BotoINTClick();
    // Asks text 696; the window then leaves without accepting whatever the answer.
    void BotoESCClick();
    // Moves the caret to the next or previous answerable field and selects it; past the last one
    // the OK button takes the focus.
    void VesACampSeguent();
    void VesACampAnterior();
    void SeleccionaCampActual();
    // Prepares the loaded document: marks, which questions take typing, box widths, and the
    // page's top and bottom margins around the text.
    void PreparaCamps(bool parCalFerPreguntesGLOBALS);
    void CarregaIdioma() override;

protected:
    void FormCreate() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ActualitzaRessaltat();
    // Whether a point of the editor's view lies in the page's top or bottom margin.
    bool EnMargeSuperiorOInferior(const QPointF& parPunt) const;
    // The answerable field the caret stands in (0 when none).
    int CampActual() const;
    bool fActualitzant = false;
    tZ72MarcaFiCamp* fMarca = nullptr;
};

// Counts the question fields of the editor's document and, when any must be asked, shows the
// questions window; on acceptance the editor holds the answered document and the answers are
// appended to the lists (globals only while parGlobals is empty; locals when the list holds
// parOffset + parIndexLocal records). False when the user left without accepting.
bool DemanaPreguntesRTF(tZ72EditorRTF* parEditor, QList<PreguntesList>* parLocals, int& parIndexLocal, int parOffset,
                        QList<PreguntesList>& parGlobals);

// Program start: a merged report page whose questions must be shown in the window (option
// "{ForzarMostrarVentanaPreguntasRTF}") asks them through the main window's message 1906.
void InstallaPreguntesFusioRTF();
