#pragma once
#include "Z72.FinestresDef.Tractament.h"

#include <QString>

class QToolButton;
class QWidget;

// The grid filter dialog: the user edits the filter condition of a maintenance window's data
// grid and may keep it as his default for that grid. Constant options (any case): "titulo",
// "color", "numero_tabla" (the table in the dictionary whose columns the condition may use),
// "expresion_filtro" (the starting condition), "identificador" (where it is kept, e.g.
// "IDDLG_KDARMF_OPER") and "usuario". Answer: "Expresion_Condiciones".
//
// The condition is one expression over that table's columns, read by the expression grammar: it
// is checked when the field is left and again on confirmation (a refused one keeps the dialog
// open on it), and again by whoever reads the stored one back.
class TKDSDBFIF : public tZ72TrarDef {
    Q_OBJECT
public:
    explicit TKDSDBFIF(QObject* aOwner = nullptr);

    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread,
                                                       const tZ72Opcions& parOpcionsConstants) override;
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread, QString& parMissatge,
                                  tZ72Opcions& parCanvis, const tZ72Opcions& parRespostes) override;
    // Stores the condition for the identifier and user when asked ("Guardar"); always ends the
    // dialog with OK unless the condition is refused.
    void ExecutaProces(tZ72ParemetresProces& parParametres) override;

    // The table the condition is read against (from "numero_tabla").
    QString NomTaula() const { return fNomTaula; }

private:
    QString fNomTaula;
};

// The name of the answer holding the condition.
inline constexpr const char* NomRespostaFiltreReixa = "Expresion_Condiciones";

// Writes parCondicio as the stored filter of a grid for a user (common settings, per user).
void GravaFiltreReixaUsuari(const QString& parIdentificador, const QString& parUsuari, const QString& parCondicio,
                            tZ72DadesDeThread* parThread = nullptr);
// Reads a user's stored filter of a grid and checks it against the table again; false when none
// is stored, it is blank, or it is refused (parMotiu then says why; the caller keeps its filter).
bool LlegeixFiltreReixaUsuari(const QString& parIdentificador, const QString& parUsuari, const QString& parNomTaula,
                              QString& parCondicio, tZ72DadesDeThread* parThread = nullptr,
                              QString* parMotiu = nullptr);

// Opens the dialog modally for a grid over parNomTaula with the caller's operation code and help
// context; true with the condition in parCondicio when the user accepted it.
bool MostraFiltreReixa(int parCodi, int parAjuda, const QString& parTitol, TColor parColor,
                       const QString& parNomTaula, const QString& parIdentificador, const QString& parUsuari,
                       QString& parCondicio);

// The filter icon of a history page: visible while a saved filter exists, pressed while it acts.
QToolButton* CreaIconaFiltreReixa(QWidget* parPare, const QString& parNom);
