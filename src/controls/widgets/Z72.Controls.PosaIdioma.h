#pragma once

class QEvent;
class QObject;
class QWidget;
class tZ72Idioma;

// Puts the texts of idioma (the interface language by default) on a component and on
// everything it owns, by each component's Tag. Forms owned by it are not walked: they receive
// WM_CanviIdioma and apply their own texts.
void PosaIdioma(QObject* parObjecte);
void PosaIdioma(QObject* parObjecte, tZ72Idioma& idioma);
// Applies the texts to one component by its class (no walk).
void PosaIdiomaObjecte(QObject* component, tZ72Idioma& idioma);

// For a framework window's event(): on WM_CanviIdioma applies the texts to the window and
// answers true; false for any other event.
bool TractaCanviIdioma(QWidget* form, QEvent* event);

// Sends WM_CanviIdioma to every top-level window; installed as tZ72Idioma's
// PosaIdiomaAPrograma by InstallaPosaIdioma.
void EnviaCanviIdiomaAFinestres();
void InstallaPosaIdioma();

// Gives a component the text id idText: its Tag becomes the id, its tool tip the id's hint in
// the interface language, and the interface language is applied to it.
void AssignaTextIdioma(QWidget* component, int idText);
