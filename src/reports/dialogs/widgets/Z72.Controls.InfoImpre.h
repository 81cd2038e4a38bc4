#pragma once
// The small box that report windows put beside their buttons: which printer a report will go to, its paper,
// whether colour is on and the orientation. It owns the printer object that the window hands to the report
// engine; clicks on it open the printer set-up or switch colour and orientation.
#include "Z72.Controls.Descripcio.h"

#include <QFlags>
#include <functional>
#include <memory>

class tZ72Printer;
class tZ72ServeiImpressores;

enum tZ72InfoImpreConfiguracionsImpressoraCanviada { tcic_color = 0x1, tcic_orientacio = 0x2, tcic_dialeg = 0x4 };
using tZ72InfoImpreConfiguracionsImpressoraCanviades = QFlags<tZ72InfoImpreConfiguracionsImpressoraCanviada>;
Q_DECLARE_OPERATORS_FOR_FLAGS(tZ72InfoImpreConfiguracionsImpressoraCanviades)
using tZ72CanviadaConfiguracioInfoImpre =
    std::function<void(QObject* Sender, tZ72InfoImpreConfiguracionsImpressoraCanviades parCanvisFets)>;

class tZ72InfoImpre : public tZ72Descripcio {
    Q_OBJECT
public:
    // Without a service the system's printers are used. The box starts on the user's first printer.
    explicit tZ72InfoImpre(QWidget* parent = nullptr, tZ72ServeiImpressores* parServei = nullptr);
    ~tZ72InfoImpre() override;

    tZ72Printer& Impressora() const { return *fImpressora; }
    bool ImpressoraActivada() const { return fImpressoraActivada; }

    // Makes the named printer current (empty or unknown: the system's default) and shows it.
    void ActivaImpressora(const QString& parNomImpressora);
    // The user's first printer with its bin and colour; nothing when the user has none.
    void ActivaSegonsPropietatsUsuari();
    // The user's second and third printers; a missing name selects the system's default.
    void ActivaSegonsPropietats2Usuari();
    void ActivaSegonsPropietats3Usuari();
    // The printer set-up dialog on the box's printer; true when the user confirmed.
    bool DialegConfigImpressora();

    tZ72CanviadaConfiguracioInfoImpre OnCanviadaConfiguracio;
    // Runs the set-up dialog; tests answer it themselves.
    static std::function<bool(tZ72Printer&)> OnExecutaDialegConfig;

    // The top of the second line: 16 when the box is taller than 33 pixels, else 14.
    int AlturaSegonaLinia() const { return height() > 33 ? 16 : 14; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void ActivaSegonsCamps(const QString& parNom, const QString& parSafata, const QString& parColor, bool parNomesAmbNom);

    std::unique_ptr<tZ72Printer> fImpressora;
    bool fImpressoraActivada = false;
};
