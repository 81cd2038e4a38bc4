#pragma once
// The report functions that print the description of a coded customer field ("Desc_Tarifa",
// "Desc_Iva", "Desc_Sis_Fac", "Forma_Pago"), shared by the customer, pre-customer and supplier
// cards, and the back ends of the fixed customer lists (list, card, labels): the options their
// formats read. Typed names reach SQL only as literals written by the data layer, numbers only as
// whole numbers.
#include "Llistats.Motor.Avaluador.QexParser.h"
#include "Z72.Util.Opcions.h"

#include <QString>

class tLLComponent;
class tLLInforme;
class tZ72DadesDeThread;
class tZ72Idioma;

// Fills the record of each shared function; the caller registers it with the report as reference.
void RegistraFuncioDesc_Tarifa(TFunctionRecord& parRecord);
void RegistraFuncioDesc_Iva(TFunctionRecord& parRecord);
void RegistraFuncioDesc_Sis_Fac(TFunctionRecord& parRecord);
void RegistraFuncioForma_Pago(TFunctionRecord& parRecord);

// The text ids of the descriptions; 0 for a value outside the table.
int TextDesc_Tarifa(int parTarifa);
int TextDesc_Iva(const QString& parClau);
int TextDesc_Sis_Fac(int parSistema);
// The printed description of a payment-terms code of seven digits NN DDD II, from the language given.
QString DonaDescripcioFormaPagament(const QString& parCodi, tZ72Idioma& parIdioma);
// The language object of a report's language number: 1 to 3 the report languages, any other the
// interface language.
tZ72Idioma& IdiomaDeLInforme(int parNumeroIdioma);

// The fixed customer lists' back ends.
class tKDCLLG_B {
public:
    // "Expresion_Clientes" and "Expresion_Orden" from the range answers, by number or by name.
    static void EscriuClients(tZ72Opcions& parOpcions, tZ72DadesDeThread* parThread);
    // "Expresion_Vendedor" and "Numero_Vendedor" from the agent answer.
    static void EscriuVenedor(tZ72Opcions& parOpcions);
    // False with the reason when the range answers cannot be used (a number that is no number, a first
    // value after the last).
    static bool ComprovaRang(const tZ72Opcions& parOpcions, QString* parMissatge = nullptr);
    // The format of the "Datos" answer: KDCLLG01, KDCLLG02 or KDCLLG04.
    static QString NomFormat(int parDatos);
    static bool Previ(tLLComponent& parComponent);
};

class tKDCLFX_B {
public:
    // The card's format: the product code ("LQ" printing as "KD") + "CLFX01" + "{NoPautado}".
    static QString NomFormat(const QString& parPrograma2B);
    static bool Previ(tLLComponent& parComponent);
};

class tKDCLET_B {
public:
    static bool Previ(tLLComponent& parComponent);
};
