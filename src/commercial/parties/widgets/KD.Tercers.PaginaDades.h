#pragma once
// The blocks the data pages of the customer, pre-customer and supplier windows are built of: the
// party's own data down the left (person, address, country, phones, mail, web address, fiscal name,
// tax id, sub-account, currency, comment), the conditions, delivery and collection blocks a sales
// party has on the right, and the behaviour of the tax id and IBAN editors. Each window gives the
// columns, the object names that differ and the text ids of its labels; the blocks place the
// editors in the window's creation order, so the focus moves through them as it always did.
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QWidget;
class TZ72MANTRF;
class tKDCampsFormulari;
class tZ72CheckBox;
class tZ72ComboBox;
class tZ72Edit;

namespace kdtercers {

// The left column of a party's data page, from x 16 and y 76, 24 pixels a row.
struct tKDBlocIdentitat {
    QString Prefix;    // of the columns: "C_", "P_"
    QString Telefon;   // the phone's column ("C_TELEFONO", "P_TELEFON")
    // Text ids of the labels.
    int Persona, Idioma, Domicili, Localitat, Pais, Telefon1, Fax, EMail, Web, NomFiscal, Nif, Subcompte, Divisa, Comentari;
    // The sub-account is kept but not shown, and the currency takes its row.
    bool SenseSubcompte = false;
};

// What the left column made that the window keeps, and the y of its last row (the comment).
struct tKDIdentitat {
    tZ72Edit* Web = nullptr;
    tZ72Edit* Nif = nullptr;
    QLabel* ImatgeWeb = nullptr;  // shown while the web address is filled; the window installs its click
    int Y = 0;
};
tKDIdentitat ConstrueixIdentitat(tKDCampsFormulari& parCamps, QWidget* parPanell, const tKDBlocIdentitat& parBloc);

// The conditions, delivery and collection blocks of a sales party (customers, pre-customers), from
// x 500: tariff, VAT class, margins, discounts, credit, invoicing, agent and group; the delivery
// address and warehouse; the means of payment, holidays and bank.
struct tKDBlocsVenda {
    // Text ids of the labels, in the order the blocks show them.
    int Condicions, Tarifa, Iva, Marge, DtoGeneral, DtoPP, Irpf, Credit, SistemaFacturacio, Serie, Copies, Venedor, Grup,
        ImpostEspecial;
    int Enviament, NomEnviament, DomiciliEnviament, LocalitatEnviament, AlbaraValorat, Magatzem, Ruta, Ports;
    int Cobraments, FormaCobrament, DiesPagament, Remesa, VacancesInici, VacancesFi, Iban, Bic, Entitat;
    QString NomSistemaFacturacio;  // the object name of the invoicing system's combo
    QString NomFormaCobrament;     // and of the means of payment's editor
    int LongitudRemesa = 4;
    // An agent typed (not 0): what it imposes is applied.
    std::function<void(const QString& parVenedor)> AplicaVenedor;
};

struct tKDControlsVenda {
    tZ72ComboBox* Tarifa = nullptr;
    tZ72ComboBox* ClasseIva = nullptr;
    tZ72ComboBox* SistemaFacturacio = nullptr;
    tZ72CheckBox* ImpostEspecial = nullptr;
    tZ72CheckBox* AlbaraValorat = nullptr;
    QList<tZ72Edit*> Marges;
    tZ72Edit* Credit = nullptr;
    tZ72Edit* Iban = nullptr;
};
tKDControlsVenda ConstrueixBlocsVenda(tKDCampsFormulari& parCamps, QWidget* parPanell, const tKDBlocsVenda& parBlocs);

// Makes every editor of the panel but the code and the name one row high (23 pixels).
void AjustaAlcadaEditors(TZ72MANTRF& parFinestra, QWidget* parPanell);

// How the tax id editor of a party's data page behaves. It is checked against the rules of the
// country typed (the country editor "PAIS"); a valid value typed is told against the other parties
// once per party and value (AvisaRepetit; saving goes on). Its search button with no party shown
// searches the parties (F3); with a party, checks the value typed and tells the other parties too.
struct tKDControlNif {
    // Off while a search is typed into the editor.
    bool Validar = true;
    // The party code and tax id last told about ("code|tax id").
    QString Avisat;
    std::function<void(const QString& parNif)> AvisaRepetit;
    // Typing tells the other parties too (else only the search button does).
    bool AvisaAlValidar = true;
    // A value typed is told only when it differs from the party's stored one (a new party always).
    bool NomesSiCanvia = false;
    // The search button with no party shown ends there even when no search is possible.
    bool BuitNomesBusca = false;
    // A wrong tax id the user chose to keep as typed after the question is accepted (else only a
    // right one passes).
    bool AcceptaMantingut = false;
};
void PreparaNif(TZ72MANTRF& parFinestra, tZ72Edit* parNif, tKDControlNif& parControl);

// How the IBAN editor behaves: a valid account or IBAN typed is kept as written; its button makes
// a Spanish account with right control digits its IBAN (else checks the IBAN) and completes the
// bank (parCompletaBIC). parCompletaAlValidar: a valid value typed while editing completes the bank
// too (queued, after the editor's own handling); parBuitBusca: the button with no party shown
// searches (F3) when it can.
void PreparaIBAN(TZ72MANTRF& parFinestra, tZ72Edit* parIban, const std::function<void()>& parCompletaBIC,
                 bool parCompletaAlValidar, bool parBuitBusca);

}  // namespace kdtercers
