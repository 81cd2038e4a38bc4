#pragma once
// The "Estado" page of the correspondence window: the mail queue of the current mode (the
// user's own sendings unless he is a supervisor) coloured by state, with send again, reuse,
// cancel, print, preview, mode switch, sort, search, the list of sendings and the deletion of
// old sendings; the thumbnail of the current sending beside the grid.
#include "Z72.FinestresDef.Tractament.h"

#include <QWidget>
#include <functional>

class QSplitter;
class TZ72Correspondencia;
class TZ72DetallCorrespondencia;
class tZ72DBGrid;
namespace dal {
class Connection;
}

// Deletes the sent and cancelled sendings before a limit date ("Fecha_Limite"); asks first and
// reports a failed statement instead of ending as done.
class tZ72CorrespondenciaEsborrar : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit tZ72CorrespondenciaEsborrar(QObject* aOwner = nullptr);
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;
    // The connection the deletion runs on (the main context's correspondence one by default).
    static inline dal::Connection* Connexio = nullptr;
};

struct tZ72ClasseLlista;

// The operation code the list of sendings runs under.
inline constexpr int OperacioLlistaEnviaments = 1044;

class tZ72PaginaEstatCorrespondencia : public QWidget {
    Q_OBJECT
public:
    tZ72PaginaEstatCorrespondencia(TZ72Correspondencia* parFinestra, QWidget* parPare);

    tZ72DBGrid* ReixaEstado = nullptr;
    QWidget* PanelDetallEstat = nullptr;
    TZ72DetallCorrespondencia* Detall = nullptr;
    QSplitter* SplitterDetallEstat = nullptr;

    dal::Connection* Connexio() const;
    // Filter of the mode and user, and the grid opened again while the page shows.
    void AplicaFiltreReixaEstat();
    void RefrescaReixaEstatSiPestanyaEstat();
    void MostraDetallEnviament();
    // Values of the current row (null without rows).
    QString EstatActual() const;
    int IDActual() const;
    void Boto2LinAClick();
    void Boto2LinBClick();
    void Boto2LinCClick();
    void BotoF2Click();
    void BotoF3Click();
    void BotoF4Click();
    void BotoSUPClick();
    void Imprimeix(bool parPantalla);
    // Shows or hides the thumbnail of the current sending beside the grid.
    void CommutaDetall();
    // The window's bar follows the current row.
    void RefrescaBotons();

    // Tests: the deletion questions (true: run with this limit, empty for none) and messages.
    static inline std::function<bool(QString& parLimit)> OnPreguntaEsborrar;
    static inline std::function<int(int parId, const QString& parText)> OnMissatge;
    // Tests: the list of sendings about to be shown, with its operation code.
    static inline std::function<void(const tZ72ClasseLlista& parClasse, int parCodi)> OnLlista;

private:
    int Missatge(int parId, const QString& parText);
    TZ72Correspondencia* fFinestra;
};
