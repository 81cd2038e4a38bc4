#pragma once
#include "Z72.Finestres.FillaMDI.h"

#include <QDate>
#include <functional>
#include <QHash>

class QLabel;
class QSpinBox;
class QTextEdit;
struct tZ72AdrecesFabricant;

// Operation code (and caption text) of the services and tools window.
inline constexpr int OperacioServeisiEines = 1230;

// The maker's web pages the services window opens.
enum tZ72PaginaFabricant {
    pfSeminaris,
    pfAudiovisualsSeminaris,
    pfTutorials,
    pfFAQs,
    pfAudiovisuals,
    pfInici,
    pfNoticies,
    pfXarxaSocial,
    pfIntraWeb,
};

// The address of one of the maker's pages: pages sit in the language folder ("/cat/" for
// interface language 2, else "/esp/"); tutorials, FAQs and videos are per product.
QString DonaAdrecaPagina(tZ72PaginaFabricant parPagina, const tZ72AdrecesFabricant& parAdreces,
                         const QString& parPrograma, int parIdioma);
// Whether suggestions on this version are still taken: until 124 days after the compile date
// ("dd/mm/yy").
bool AdmetSuggeriments(const QString& parDataCompilacio, const QDate& parAvui);
// The update-search interval kept within 1 to 365 days.
int LimitaDiesActualitzacio(int parDies);

// The maker's customer services and a few tools in one page of clickable labels, each with a
// short description under it.
class TZ72ServeisiEinesF : public tZ72FillaMDIF {
    Q_OBJECT
public:
    TZ72ServeisiEinesF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLabel* LServeisClient = nullptr;
    QLabel* LEines = nullptr;
    QLabel* LActualitzar = nullptr;
    QLabel* LAsistenciaPersonalizada = nullptr;
    QLabel* LAssistencia = nullptr;
    QLabel* LAssistencia48H = nullptr;
    QLabel* LSuggeriments = nullptr;
    QLabel* LSeminaris = nullptr;
    QLabel* LAudiovisualsSeminaris = nullptr;
    QLabel* LTutorialsAssistents = nullptr;
    QLabel* LFAQs = nullptr;
    QLabel* LAudiovisuals = nullptr;
    QLabel* LPaginaZelvo = nullptr;
    QLabel* LNoticies = nullptr;
    QLabel* LXarxaSocial = nullptr;
    QLabel* LIntraWeb = nullptr;
    QLabel* LInfoPrograma = nullptr;
    QLabel* LUltimesMillores = nullptr;
    QLabel* LDesinstalar = nullptr;
    // Update search: interval in days (the editor with its arrows) and date of the last search.
    QLabel* LBuscarActualitzacions = nullptr;
    QSpinBox* EditDias = nullptr;
    QLabel* LDias = nullptr;
    QLabel* LUltimaBusqueda = nullptr;
    QLabel* DUltimaAct = nullptr;

    // The description control under a label.
    QTextEdit* Descripcio(QLabel* parEtiqueta) const { return fDescripcions.value(parEtiqueta); }
    // Runs the action of a label; a disabled label does nothing.
    void ExecutaEtiqueta(QLabel* parEtiqueta);
    // Closes the window.
    void BotoINTClick();
    // The program update and its periodic-check settings, which live with the update
    // subsystem above this one: the program installs them. Unset, the update is not available.
    static std::function<void()> OnActualitzaPrograma;
    static std::function<bool(int& parDies, QDate& parUltima)> OnLlegeixConfiguracioActualitzacio;
    static std::function<bool(int parDies)> OnGravaConfiguracioActualitzacio;

    void CarregaIdioma() override;
    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLabel* CreaElement(const char* parNom, int parText, int parDescripcio, int x, int& y, int amplada);
    void HabilitaEtiquetes();
    void EnviaCorreu(const QString& parAdreca, const QString& parAssumpte);
    void ObrePagina(tZ72PaginaFabricant parPagina);
    void SenseAdreca();
    void NoDisponible();

    QHash<QLabel*, QTextEdit*> fDescripcions;
    QHash<QLabel*, int> fTextos;
    QHash<QTextEdit*, int> fTextosDescripcio;
};

// The open services and tools window, null when closed.
extern TZ72ServeisiEinesF* ServeisiEinesF;

// Opens the services and tools window inside the main window, or brings the open one forward.
void MostraServeisiEines();
