#pragma once
// The cash journal (KDCAJ) of the point of sale, read and closed: the balance of each terminal
// and payment code (the X reading and the Z closing), the rows a Z writes, the expected balances
// of a cash count and the manual cash movements. A row is open until a Z marks it closed
// (J_ACUMULAD "S"). No widgets: the keyboard and touch front ends call these and paint.
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class tZ72DadesDeThread;
namespace dal {
class Connection;
class Transaction;
}

// One balance of a terminal and payment code.
struct tVQSaldoCaixa {
    QString Terminal;  // the terminal (user code), up to 10 characters
    QString Moneda;    // payment code without blanks; empty for cash in the local currency
    Money Saldo;       // in the code's own currency
    int Numero = 0;    // the open opening row counted (0: none)
    int Linia = 0;
};

// Groups of the detail: opening, cash in, cash out, other counted rows (collections), and, in the
// print only, the total of a payment code and the float left in the till.
enum tVQGrupDetallCaixa { gdcObertura = 0, gdcEntrada = 1, gdcSortida = 2, gdcCobrament = 3, gdcTotal = 4, gdcRemanent = 5 };

// One counted row of the detail, carried from the reading itself so that the detail prints exactly
// the rows the summary added up.
struct tVQDetallCaixa {
    QString Terminal;
    int Grup = gdcObertura;
    QString Moneda;
    int Numero = 0;
    int Linia = 0;
    Money Import;
    QString Tipus;  // J_TIPO_REG
    QDate Data;
    QString Hora;
    int NumDoc = 0;
    int Persones = 0;
};

enum tVQLlistaArqueigCaixa { tVQac_X, tVQac_Z };
enum tVQTPC_Z_TipusArqueig { tVQTPC_ZNoImprimir, tVQTPC_ZDetallat, tVQTPC_ZResumit };

// The balance computation shared by the X, the Z and the cash count.
class tVQTPCSaldosCaixa {
public:
    // The highest row number of the journal, read before a computation: rows written later by other
    // terminals stay out of it (and out of a closing's marking).
    static int DarrerMovimentCaixa(tZ72DadesDeThread* parThread);
    // The same inside parTransaccio (a closing's, which sums and marks by it).
    static int DarrerMovimentCaixa(dal::Transaction& parTransaccio);

    // Balances of parCaixa (empty: every terminal) up to parDataFinal and row parDarrerMovimentCaixa:
    // the last open opening per terminal and code (whatever its date) plus every open row of any kind
    // but "S" and "R" dated up to parDataFinal. Summary sorted by terminal and code; with parDetallat
    // one detail entry per counted row, in terminal, group, code, number and line order. When
    // preparing a closing, openings dated the day after parDataFinal and rows of parDataFinal timed
    // after now are re-dated to it (committed on their own, or left to parTransaccio when given: the
    // closing's own, which then marks the very rows summed; on MariaDB the rows are then read with
    // shared locks, so a movement still being written among them is waited for and counted).
    // Throws on any failure.
    static void CalculSaldos(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat,
                             bool parPrepararPerTancament, const QDate& parDataFinal, int parDarrerMovimentCaixa,
                             QList<tVQSaldoCaixa>& parCaixesResum, QList<tVQDetallCaixa>& parCaixesDetall,
                             dal::Transaction* parTransaccio = nullptr);

    // The printed name of a payment code: cash, rounding ("RR"), pending ("PE") or the payment method's
    // name (empty when unknown). A known code with an exchange rate other than 0 and 1 converts
    // parValor to the local currency (rounded to cents).
    static QString NomMoneda(tZ72DadesDeThread* parThread, const QString& parMoneda, Money& parValor);
    // An amount by an exchange rate, to cents, half away from zero.
    static Money Converteix(Money parImport, Money parCanvi);
};

// The X reading: its remembered layout choice ("VQTPVX" per user) and the reading itself.
class tVQTPC_X {
public:
    static bool LlegeixConfiguracioPantalla(tZ72DadesDeThread* parThread);  // true: detailed
    static void EscriuConfiguracioPantalla(tZ72DadesDeThread* parThread, bool parDetallat);
    // Saves the choice, computes up to the working date and prints; throws on failure.
    static void Executa(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat);
};

// The answers of a Z, as stored per user in "VQTPVZ".
struct tVQConfiguracioZ {
    tVQTPC_Z_TipusArqueig Impressio = tVQTPC_ZResumit;
    QString Terminal;
    bool Retirar = true;
    Money Remanent;
};

// One row a closing writes.
struct tVQFilaTancament {
    QString Tipus;  // "M" withdrawal or float, "S" next opening
    QString Terminal;
    QString Moneda;
    Money Import;
    bool Obertura = false;
    int Texte = 0;  // language text of its description
};
inline constexpr int TextRetirada = 55762, TextRemanent = 55763, TextObertura = 55764;

// What a closing did, for the message that ends it. Amounts in the local currency.
struct tVQResultatTancament {
    QString Terminal;          // empty: every terminal
    QDate DataLimit;           // the last day closed
    QDate DataObertura;        // the day the next period opens
    int Caixes = 0;            // terminals closed
    Money Total;               // the balances closed, every payment code converted
    Money Efectiu;             // of which cash
    bool Retirat = false;      // the balances were withdrawn
    Money EfectiuRetirat;      // cash taken out of the drawers
    Money Remanent;            // cash left in the drawers: the next period's cash opening
    Money RemanentDemanat;     // the float asked for each drawer
    bool RemanentRetallat = false;  // some drawer held less cash than the float asked
    bool ImpresAPantalla = false;   // no printer took the closing's report: it went to the preview
};

// The Z closing.
class tVQTPC_Z {
public:
    static tVQConfiguracioZ LlegeixConfiguracioPantalla(tZ72DadesDeThread* parThread);
    static void EscriuConfiguracioPantalla(tZ72DadesDeThread* parThread, const tVQConfiguracioZ& parConfiguracio);

    // The rows a closing writes for these balances, in order (withdrawal, float, opening per line);
    // with parRetirarSaldo the lines' balances become the float (cash) or 0. The float stays only
    // when withdrawing, and never above the cash the drawer holds (a drawer short of it keeps all
    // its cash and nothing is taken out of it).
    static QList<tVQFilaTancament> FilesTancament(QList<tVQSaldoCaixa>& parCaixesResum, bool parRetirarSaldo,
                                                  Money parRemanenteEuros);
    // The float a cash balance keeps: the one asked, up to the balance, never below 0.
    static Money RemanentEfectiu(Money parSaldoEfectiu, Money parRemanenteEuros);

    // Marks the open rows up to the date and row number closed and writes the closing's rows, all
    // inside parTransaccio (the caller commits). The rows take consecutive numbers together; when
    // another terminal took one of them they are all taken again from the next free number, a
    // bounded number of times. Throws on any failure.
    static void ExecutaTancament(dal::Transaction& parTransaccio, const QDate& parDataLimit, const QString& parTerminal,
                                 int parDarrerMovimentCaixa, bool parRetirarSaldo, Money parRemanenteEuros,
                                 QList<tVQSaldoCaixa>& parCaixesResum, const QDate& parDataUsuari);

    // The whole closing: saves the answers, then computes, marks exactly the rows computed and writes
    // in one transaction (rolled back on failure, which is thrown again), then prints. parDataLimit
    // invalid: the working date.
    // Answers what it did.
    static tVQResultatTancament Executa(tZ72DadesDeThread* parThread, const tVQConfiguracioZ& parConfiguracio,
                                        const QDate& parDataLimit = QDate());
    // The message telling the user what a closing did: period, totals, withdrawal and the float left.
    static QString TextResultat(const tVQResultatTancament& parResultat);

    // Tests: called before each row of a closing is written (a throw aborts the closing).
    static inline std::function<void(int parFila)> OnAbansGravarFila;
    // Tests: called by Executa once the balances are summed, before the rows they count are marked.
    static inline std::function<void()> OnDespresSumar;
    // Tests: called by Executa as each run of the closing begins (1 the first, 2 the run done
    // again after a conflict, ...).
    static inline std::function<void(int parIntent)> OnComencaIntent;
};

// One payment code of the cash count's balances.
struct tVQFilaArqueig {
    QString Codi;  // empty: cash
    QString Nom;
    Money Saldo;   // expected, in the local currency
};

// The cash count of a terminal: expected balances (the X's rule, so a count and an X taken together
// agree) beside the notes and coins counted.
class tVQTPC_ArqueigCaixa {
public:
    // Face values of the notes-and-coins grid, from one cent to 500.
    static const QList<Money>& ValorsFacials();
    // Cash, then every payment method but "RR" and "PE" in code order, with the terminal's expected
    // balance converted to the local currency.
    static QList<tVQFilaArqueig> SaldosEsperats(tZ72DadesDeThread* parThread, const QString& parTerminalCaixa);
    // The notes total for the counts (one per face value; missing ones count 0).
    static Money TotalRecompte(const QList<int>& parQuantitats);
    static Money TotalSaldos(const QList<tVQFilaArqueig>& parSaldos);
    // The print's options: the balances only with parAmbSaldos, then every face value and count.
    static tZ72Opcions CreaParametresImpressio(const QList<tVQFilaArqueig>& parSaldos, const QList<int>& parQuantitats,
                                               bool parAmbSaldos);
};

// A cash text of the language catalogue; its own Spanish wording while no catalogue is loaded.
QString TextCaixa(int parId);

// Text ids of the cash messages.
inline constexpr int TextImportZero = 56010;          // an amount of 0
inline constexpr int TextMonedaInexistent = 56011;    // an unknown payment code
inline constexpr int TextExerciciDiferent = 56012;    // the working date is outside the open fiscal year
inline constexpr int TextCobratNoGravat = 56015;      // collected but not written
inline constexpr int TextCaixaBuida = 56016;          // an empty terminal
inline constexpr int OperacioMovimentsCaixa = 51000;  // caption of the movement messages
// Text ids of the message that ends a closing.
inline constexpr int TextTancamentCaixa = 55780, TextTancamentTotes = 55781, TextTancamentBuit = 55782,
                     TextTancamentTotal = 55783, TextTancamentRetirat = 55784, TextTancamentRetallat = 55785,
                     TextTancamentSenseRetirar = 55786, TextTancamentRemanent = 55787, TextTancamentPantalla = 55788;

// The typed amount of a movement split into amount and payment code ("50TJ": 50 in "TJ").
struct tVQImportMoviment {
    QString Import;
    QString Moneda;
};
tVQImportMoviment SeparaImportMoviment(const QString& parText);

// Manual cash movements.
class tVQTPC_MovimentCaixa {
public:
    // What refuses an amount: 0 (56010), an unknown code (56011). 0 when accepted; parImport gets the
    // amount, rounded to cents when no code was typed.
    static int ValidaImport(tZ72DadesDeThread* parThread, const QString& parText, Money& parImport,
                            QString& parMoneda);
    // Whether the working date lies in the company's open fiscal year.
    static bool ExerciciCorrecte(tZ72DadesDeThread* parThread);
    // Collects the amount through its payment method's device and writes the row ("M", open); prints
    // the voucher when asked. False when the collection was refused (nothing written). When the row
    // cannot be written after a device collected the amount, throws with the authorisation in the text.
    static bool FerMovimentCaixa(const QString& parMoneda, int parVenedor, const QString& parDescripcio,
                                 const QString& parTerminal, bool parImprimir, Money parImport,
                                 int* parNumero = nullptr);
};
