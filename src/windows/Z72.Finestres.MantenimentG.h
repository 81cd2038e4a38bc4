#pragma once
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Manteniment.h"
#include "Z72.Finestres.Manteniment_B.h"

#include <QString>

class tZ72Descripcio;
class tZ72GridAbstracte;
class tZ72Separa;
class tZ72StringGrid;
class tZ72DadesDeThread;
class TZ72MantGridF_B;
struct tZ72GridPropietatsCelda;

// The base of every window that maintains a document made of a header and a grid of lines
// (sales and purchase documents, recipes, warehouse movements...). The header editors show the
// fields every line shares, the grid the lines; the lines are edited in the grid and the whole
// document is written at once when editing ends (AcabaEdicioReixa), through the back end.
// Grids of this window have at most 20 columns (positions poMRReixaCol1..poMRReixaColUltim).
class TZ72MantGridF : public tZ72MantMDIF {
    Q_OBJECT
public:
    TZ72MantGridF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TZ72MantGridF() override;

    tZ72StringGrid* Reixa = nullptr;
    tZ72Separa* PeuReixa = nullptr;
    tZ72Descripcio* Descripcio = nullptr;
    QWidget* SplitterOBSERVACIO = nullptr;

    // The grid holds only new lines added to an existing document: the stored lines stay
    // and the document is read again after saving.
    bool fAfegirLiniesALesExistents = false;
    // Kind and field of the last failed save of the lines (bdErr_No after a good one).
    tZ72BDError fTipusError = bdErr_No;
    QString fCampError;

    TZ72MantGridF_B* GetBackEnd() const;
    void SetBackEnd(TZ72MantGridF_B* parBackEnd);

    // Editing a document shown takes its record lock (the table and the code) first: while
    // another workstation or window holds it the document stays shown only, and the user is
    // told who holds it. The lock is freed once the document is saved, left or another is read.
    void SetEstat(tEstat Value) override;

    // A document was read: shown, at the confirm button.
    virtual void NotificacioLecturaReixa();
    // The document's key-and-order field list; by default the field of Codi.
    virtual void DonaCampCodi(QString& parCamps);
    // Back to the code field of the main page.
    virtual void TornaAlCodi();
    // Ends the editing of the lines and saves the document; false when nothing was saved.
    virtual bool AcabaEdicioReixa();

    // Enables or disables the extra-field pages and the observations memo.
    void ActivaPestanyesExtra(bool parActiva);
    // Names of the users whose codes a grid column holds, joined by ",".
    void CalculaNomUsuaris(int parCol, QString& parNoms);
    // Moves to another document; true when one was found and shown.
    bool MouDocument(tZ72MantenimentMoviment parMoviment);

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void TancaTaules() override;
    void PosaTotEnBlanc() override;
    void CarregaLlistaObjectes() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool FormCloseQuery() override;
    void PageControlChange() override;
    void BotoINTClick() override;

    // Bar buttons.
    virtual void BotoANTERIORClick();
    virtual void BotoSEGUENTClick();
    virtual void BotoSUPClick();
    virtual void BotoINIClick();
    virtual void BotoFINClick();
    virtual void BotoINTExit();

    // Grid events.
    virtual void ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow,
                                          tZ72GridPropietatsCelda& parPropietats);
    virtual void ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior);
    virtual void ReixaResize();
    virtual void ReixaEnter();
    virtual void ReixaPolsatRetroCol1Fila1();
    virtual void MemoEditOBSERVACIOExit();

    // Whether the observations splitter may leave the panels at these heights.
    bool SplitterOBSERVACIOCanResize(int parAlcadaObservacions);
    // Whether the window may take this height.
    bool FormCanResize(int parNovaAlcada);

    // The observations panel height stored for the user and this window class (0: none).
    int AlcadaObservacionsGuardada() const;
    // Minimum heights of the two panels.
    int AlcadaMinimaPrincipal() const;
    static constexpr int AlcadaMinimaObservacions = 50;
    static constexpr int AlcadaObservacionsDefecte = 200;
    // The identifier of the stored observations height.
    QString IdentificadorObservacions() const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void ColocaControls() override;
    // Runs a question (type 3) with the given buttons; the result code.
    virtual int Pregunta(int parIdTexte, int parBotons, int parBotoDefecte);
    // The question's fallback texts while the language catalogue lacks them.
    static QString TextPregunta(int parIdTexte);
    bool EsPosicioReixa() const { return fPosicio >= poMRReixaCol1 && fPosicio <= poMRReixaColUltim; }
    bool EsPosicioCapcalera() const { return fPosicio < poMRReixaCol1; }
    // Whether the grid holds no rows, or one empty row.
    bool ReixaSenseLinies();
    // Keeps one empty row in an emptied grid.
    void DeixaUnaFilaBuida();
    // Once the cell the grid just refused has settled, opens the look-up of table parTaula on its
    // editor; a chosen value is typed in and the cell checked again. Nothing happens when the
    // grid has moved on or the window closed meanwhile.
    void ObreCercaF3CellaRefusada(tZ72DadesDeThread* parThread, const QString& parTaula);

    int fAlcadaObservacions = AlcadaObservacionsDefecte;

private:
    void AplicaAlcadaObservacions(int parAlcada);
    void GuardaAlcadaObservacions();
    int fArrossegantSplitter = -1;
};
