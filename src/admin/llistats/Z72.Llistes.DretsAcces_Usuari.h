#pragma once
// The per-user access report ("Z72ACCUS01"): every user of the open company with its access group, built
// from the lines the per-user access window hands over ("USUARIO n": code, char 1, name, char 1, group).
#include "Z72.LlistesDef.h"

#include <memory>

class LocalConnection;

class tZ72LlistaDretsAcces_UsuariF : public tZ72LISRDef {
    Q_OBJECT
public:
    explicit tZ72LlistaDretsAcces_UsuariF(QObject* aOwner = nullptr);
    ~tZ72LlistaDretsAcces_UsuariF() override;
    QString NomClasse() const override { return QStringLiteral("tZ72LlistaDretsAcces_UsuariF"); }
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread* parThread) override;
    bool Previ(tLLComponent& parComponent) override;

private:
    std::unique_ptr<LocalConnection> fLocal;
};

// Operation code of the report.
inline constexpr int OperacioLlistaDretsAccesUsuari = 1190;
