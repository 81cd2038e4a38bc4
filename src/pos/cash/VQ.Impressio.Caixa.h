#pragma once
// The cash prints of the point of sale: the X and Z readings (summary "VQARCA05", detail
// "KDTPVX01"/"KDTPVZ01" or the user's layout), the cash count ("VQARCA05") and the voucher of a
// cash movement ("KDTPMC01" or the user's layout). Each fills working tables of its own on a local
// connection from the print options and points the layout's reports at them.
#include "VQ.Operacions.TPC.Caixa.h"
#include "Z72.LlistesDef.h"

#include <functional>
#include <memory>

class LocalConnection;

// Runs every cash print in place of the report engine's run (tests); its destination has already
// been through the point of sale's preview switch.
inline std::function<void(const tZ72ClasseLlista&, tZ72DestiLlista&, tZ72Opcions&)> OnExecutaImpressioCaixa;
// Whether a printer is there to take a cash print (tests); unset: the system's printer list. Without
// one, a print meant for the printer goes to the preview.
inline std::function<bool()> OnHiHaImpressoraCaixa;

// The X or Z print: "TIPUS" "R" is a summary (table KDTEMS, one document per terminal), "D" a detail
// (table KDTEM: opening, cash in, cash out, collections, totals per code and the float).
class tVQTPCImpressioXoZ : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tVQTPCImpressioXoZ(QObject* aOwner = nullptr);
    ~tVQTPCImpressioXoZ() override;
    QString NomClasse() const override { return QStringLiteral("tVQTPCImpressioXoZ"); }

    static QString NomFormatArqueigPredefinit(bool parDetallat, tVQLlistaArqueigCaixa parX_o_Z);
    // One document per terminal of the summary; nothing for an empty list. Both answer whether a
    // document went to the preview because no printer took it.
    static bool ImprimeixResumit(tZ72DadesDeThread* parThread, const QList<tVQSaldoCaixa>& parCaixesResum,
                                 const tZ72Opcions& parValors);
    // One document per terminal of the detail; a float above 0 adds its line.
    static bool ImprimeixDetallat(tZ72DadesDeThread* parThread, const QList<tVQDetallCaixa>& parLlistaCaixesDetallat,
                                  tVQLlistaArqueigCaixa parX_o_Z, Money parRemanentCaixa, const tZ72Opcions& parOpcions);
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

class tVQTPCImpressioX : public tVQTPCImpressioXoZ {
    Q_OBJECT
public:
    using tVQTPCImpressioXoZ::tVQTPCImpressioXoZ;
    static void Imprimeix(tZ72DadesDeThread* parThread, const QString& parCaixa, bool parDetallat,
                          const QList<tVQSaldoCaixa>& parCaixesResum, const QList<tVQDetallCaixa>& parCaixesDetall);
};

class tVQTPCImpressioZ : public tVQTPCImpressioXoZ {
    Q_OBJECT
public:
    using tVQTPCImpressioXoZ::tVQTPCImpressioXoZ;
    // True when the report went to the preview because no printer took it.
    static bool Imprimeix(tZ72DadesDeThread* parThread, const QString& parCaixa, const QDate& parDataFinal,
                          Money parRemanent, tVQTPC_Z_TipusArqueig parDetallat, const QList<tVQSaldoCaixa>& parCaixesResum,
                          const QList<tVQDetallCaixa>& parCaixesDetall);
};

// The cash count: balances (KDTEMS) beside the notes and coins counted (KDTEME).
class tVQTPCImpressioArqueigCaixa : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tVQTPCImpressioArqueigCaixa(QObject* aOwner = nullptr);
    ~tVQTPCImpressioArqueigCaixa() override;
    QString NomClasse() const override { return QStringLiteral("tVQTPCImpressioArqueigCaixa"); }

    static void Imprimeix(const QString& parCaixa, const tZ72Opcions& parValorsReixa, tZ72DestiLlista parDesti);
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// The voucher of one cash movement (table KDTEMC, the journal row).
class tVQTPCImpresioMovimentCaixa : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tVQTPCImpresioMovimentCaixa(QObject* aOwner = nullptr);
    ~tVQTPCImpresioMovimentCaixa() override;
    QString NomClasse() const override { return QStringLiteral("tVQTPCImpresioMovimentCaixa"); }

    static void Imprimeix(int parNumero);
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// Registers the cash print classes with the report engine.
void InstallaImpressioCaixa();
