#pragma once
// The company list report: number, name and fiscal year of the companies on the data server, from the
// menu item "Lista de Empresas" and from the company selection (its key F4, with the year chosen there).
#include "Z72.LlistesDef.h"

#include <functional>
#include <memory>
#include <optional>

class LocalConnection;

// One company row of the list.
struct tZ72FilaEmpresa {
    QString Numero;
    QString Nom;
    QString Exercici;
};

// The rows from the server's company entries (year, char 1, number, char 1): only the year asked when one
// is given (none for year 0). The information call answers a batch of the remaining entries each time; when
// it answers nothing the remaining companies are left out, so the loop always ends.
QList<tZ72FilaEmpresa> ReuneixEmpreses(QStringList parEntrades, std::optional<int> parExercici,
                                       const std::function<void(QStringList&)>& parInfo);

class tZ72LlistaEmpresesF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72LlistaEmpresesF(QObject* aOwner = nullptr);
    ~tZ72LlistaEmpresesF() override;
    QString NomClasse() const override { return QStringLiteral("tZ72LlistaEmpresesF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    // Fills the working table "TEMPORAL" and makes it the report's data.
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// Operation codes: the menu item, and the company selection's key F4.
inline constexpr int OperacioLlistaEmpreses = 1033;
inline constexpr int OperacioLlistaEmpresesSeleccio = 1150;

// Opens the company list's dialog; parExercici (empty: every year) is the year chosen in the company selection.
void MostraLlistaEmpreses(int parCodi, const QString& parExercici = QString());
