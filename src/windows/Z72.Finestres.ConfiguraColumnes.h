#pragma once
#include "Z72.Finestres.TractamentEspecial.h"

#include "Z72.Core.UserExpression.h"

#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
struct tZ72DefinicioCamp;
class tZ72Marc;
class tZ72CheckBox;
class tZ72DadesDeThread;
class tZ72Edit;
class tZ72Label;
class tZ72SpeedButton;
class tZ72StringGrid;

// Which grid a column layout belongs to: the global-edit grid of the maintenance windows or
// the search window.
enum tZ72TipusConfiguracioColumnes { kConfigEdGlo, kConfigBusca };

// --- Stored layouts ---
// Both layouts are per-user settings documents: "BUSCA_COLS:" + table (root "cfg_busca") and
// "EDGLO_COLS:" + table (root "cfg_edglo"), version "72.A". A document whose version is empty
// or later than "72.A" is ignored by the readers. A context of nullptr means the main thread's.

inline constexpr const char* VersioConfiguracioColumnes = "72.A";
inline constexpr const char* PrefixConfiguracioBusca = "BUSCA_COLS:";
inline constexpr const char* PrefixConfiguracioEdGlo = "EDGLO_COLS:";

// The search window's layout: the columns after the fixed ones, in order (field names in upper
// case), and whether rows show the record's card picture.
struct tZ72ConfiguracioBusca {
    QStringList Camps;
    bool MostrarImatges = false;
    bool EsBuida() const { return Camps.isEmpty() && !MostrarImatges; }
};

// One column of the global-edit grid; Ample 0 when no width is stored.
struct tZ72ColumnaEdGlo {
    QString Camp;
    int Ample = 0;
};

// The global-edit grid's layout. Columnes empty: all the table's columns in their own order.
// ColumnesFixes -1: the table's default (DonaNumCampsFixosPerDefecte). Condicio: an SQL
// boolean expression limiting the records, empty for none.
struct tZ72ConfiguracioEdGlo {
    QList<tZ72ColumnaEdGlo> Columnes;
    int ColumnesFixes = -1;
    QString Condicio;
};

// Whether a stored version can be read: not empty and not later than "72.A" (plain text order).
bool VersioConfiguracioColumnesValida(const QString& parVersio);
// The settings scope of a table's layouts: 2 (common database, per user) when the table is not
// a company table, else 4 (company database, per user).
quint8 AmbitConfiguracioColumnes(const QString& parNomTaula, tZ72DadesDeThread* parDadesDeThread = nullptr);

// Reads the logged-in user's search layout of a table; false (and an empty layout) when none is
// stored, the document is empty, or its version is not readable.
bool LlegeixConfiguracioBusca(const QString& parNomTaula, tZ72ConfiguracioBusca& parConfiguracio,
                              tZ72DadesDeThread* parDadesDeThread = nullptr);
// Stores it; an empty layout stores an empty document (the search falls back to its fixed
// columns). Raises on a failed write.
void GravaConfiguracioBusca(const QString& parNomTaula, const tZ72ConfiguracioBusca& parConfiguracio,
                            tZ72DadesDeThread* parDadesDeThread = nullptr);
// Reads the logged-in user's global-edit layout of a table; false (and a default layout) when
// none is stored or its version is not readable.
bool LlegeixConfiguracioEdGlo(const QString& parNomTaula, tZ72ConfiguracioEdGlo& parConfiguracio,
                              tZ72DadesDeThread* parDadesDeThread = nullptr);
// Stores it: "columnas" only when Columnes is not empty ("ancho" for widths above 0),
// "columnas_fijas" only when ColumnesFixes is not -1 and differs from the table's default,
// "condicion" only when not blank. Raises on a failed write.
void GravaConfiguracioEdGlo(const QString& parNomTaula, const tZ72ConfiguracioEdGlo& parConfiguracio,
                            tZ72DadesDeThread* parDadesDeThread = nullptr);

// The default number of fixed columns of a table's global-edit grid: its key fields, but 2 when
// the key has one field; 2 for an index outside the dictionary.
int DonaNumCampsFixosPerDefecte(int parNumTaula, tZ72DadesDeThread* parDadesDeThread = nullptr);

// Whether a text is one SQL expression and nothing more: no ";" and no comment marks ("--",
// "/*", "#") outside quoted literals, balanced quotes and no backslash anywhere. Conditions and expressions typed by users
// go into statements only after passing it.
bool EsExpressioSQLUnica(const QString& parExpressio);
// A condition or expression typed for a table, read by the expression grammar against the
// table's own fields (parameters ":<prefix><n>"; parColumna writes a field into the SQL).
// Refused, naming the table, when the table is not in the dictionary.
tZ72ExpressioUsuari LlegeixCondicioTaula(const QString& parNomTaula, const QString& parCondicio,
                                         tZ72DadesDeThread* parDadesDeThread = nullptr,
                                         const QString& parPrefix = QStringLiteral("U"),
                                         const std::function<QString(const tZ72DefinicioCamp&)>& parColumna = {});
// Whether a condition is one the expression grammar accepts for the table and
// "SELECT * FROM table WHERE condition" runs with its literals bound. parMotiu, when given, gets
// why it was refused (the word refused, or the engine's message).
bool CondicioColumnesValida(const QString& parNomTaula, const QString& parCondicio,
                            tZ72DadesDeThread* parDadesDeThread = nullptr, QString* parMotiu = nullptr);

// The column layout dialog. Options: "taula" (required), "tipusconfig" ("edglo" for the global
// edit layout, else the search layout), "campsfixes", "condicions", "camp1", "camp2", ... (the
// caller's current columns; "*IMAGEN*" means picture mode). Modal result 1 after saving.
class TZ72FinestraCFGCol : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    // The area that has the focus.
    enum tPosicio { poDisponibles, poVisibles, poCondicions, poBotons };

    TZ72FinestraCFGCol(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    tZ72Label* LReixaCampsDisponibles = nullptr;
    tZ72Label* LReixaCampsVisibles = nullptr;
    tZ72StringGrid* ReixaCampsDisponibles = nullptr;
    tZ72StringGrid* ReixaCampsVisibles = nullptr;
    tZ72SpeedButton* BotoMouDreta = nullptr;
    tZ72SpeedButton* BotoMouEsquerra = nullptr;
    QFrame* LineaIndicadora = nullptr;
    tZ72CheckBox* CheckImatges = nullptr;
    tZ72Marc* MarcCondicions = nullptr;
    tZ72Label* LCondicions = nullptr;
    tZ72Edit* Condicions = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

    // State, readable by tests and callers.
    QString NomTaula() const { return fNomTaula; }
    int NumTaula() const { return fNumTaula; }
    int NumCampsFixes() const { return fNumCampsFixes; }
    bool EstaEnInsercio() const { return fEstaEnInsercio; }
    tZ72TipusConfiguracioColumnes TipusConfiguracio() const { return fTipusConfiguracio; }
    tPosicio Posicio() const { return fPosicio; }
    // The field names of the visible list, end row excluded.
    QStringList CampsVisibles() const;
    // Whether the picture box is offered.
    bool PermetImatges() const;

    // The operations of the buttons and keys.
    void CanviaPosicio(tPosicio parPosicio);
    void AfegeixCampsSeleccionats(int parFila);
    void EsborraCampsSeleccionats();
    void InsereixFila();
    void CancelaInsercio();
    void CampsInicials();
    void CanviaCampFix();
    void MouFilaVisible(int parOrigen, int parDesti);
    void BotoF3Click();
    void BotoINTClick();

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void OmpleCampsDisponibles();
    void OmpleCampsVisibles();
    void AfegeixFilaFinal();
    void PintaFiles();
    int UltimaFilaVisible() const;  // the end row
    int PrimeraFilaMobil() const;
    QList<int> FilesSeleccionades(const tZ72StringGrid* parReixa) const;
    bool EsConfiguracioInicial() const;

    QString fNomTaula;
    int fNumTaula = -1;
    int fNumCampsFixes = 0;
    bool fEstaEnInsercio = false;
    tZ72TipusConfiguracioColumnes fTipusConfiguracio = kConfigBusca;
    tPosicio fPosicio = poBotons;
};
