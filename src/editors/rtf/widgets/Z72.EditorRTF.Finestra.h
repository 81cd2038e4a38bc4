#pragma once
// The modal editor of a stored rich-text document (a correspondence text and the like): the editor
// fills the window, the rich-text bar sits at the bottom with import, export, OK and exit. The
// caller hands in the document's bytes and stores them again when the user accepts.
#include "Z72.Finestres.h"

#include <QByteArray>

class QFrame;
class QWidget;
class TLLRTFGeneradorBarraBotons;
class tZ72Button;
class tZ72EditorRTF;
class tZ72SpeedButton;

class TZ72FinestraEditorRTF : public TZ72FinestraF {
    Q_OBJECT
public:
    TZ72FinestraEditorRTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72FinestraEditorRTF() override;

    QWidget* PanelParpadeig = nullptr;
    QWidget* PanellContenidorBotons = nullptr;
    QFrame* LiniaHoritzontal = nullptr;
    QWidget* PanelBotonsINTESC = nullptr;
    tZ72SpeedButton* BotoIMPORTAR = nullptr;
    tZ72SpeedButton* BotoEXPORTAR = nullptr;
    tZ72SpeedButton* BotoPREVIEW = nullptr;
    tZ72SpeedButton* BotoINT = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;

    tZ72EditorRTF* EditorRTF = nullptr;
    QString NomTaulaMerge;
    TLLRTFGeneradorBarraBotons* BarraBotonsRTF = nullptr;
    // Whether the document was changed: it follows the editor (the bar records every change).
    bool Canviat() const;
    bool Sortir = false;

    // Loads the document (format recognised from the content) and handles its letterhead: a
    // stored letterhead is replaced by the current one.
    void CarregaDocument(const QByteArray& parDocument);
    QByteArray DonaDocument() const;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

public slots:
    void reject() override;
};

// Edits the document held in parStream; true when the user accepted and parStream now holds the
// edited document (rich text), false otherwise (parStream untouched).
bool ObraDissenyTextesRTF(QByteArray& parStream, const QString& parNomDocument);
bool ObraDissenyTextesRTF(QByteArray& parStream, const tZ72Opcions& parOpcions);
