/*
 * Holds the French texts of the help boxes as constant data, each with the name of the control
 * that shows it and the place of its box. Nothing is computed here; helpText() turns a text into a
 * QString when it is needed. The header must stay included: its extern declarations give these
 * constants external linkage, which a const at namespace scope would otherwise lack, and other
 * files could not link to them.
 */
#include "app/helptexts.h"

namespace lantrove {

// The adjacent literals form one string, and a line ends only where \r is written: without it the
// next literal would run on in the same line. The last line has none. The texts are read as UTF-8,
// so this file must be saved in that encoding for the accents to come out right.
const HelpMessage kHelpButtonMessage{
    "BtnAide", {180, 180},
    "Si vous avez un p'tit soucis, faite-moi signe\r"
    "en double-cliquant sur les bornes d'aide lumineuses"};

// The order counts: borne1 stands at index 0 and borne5 at index 4. The size is written here and
// in the header; with fewer than five entries the rest would compile as null pointers, not as an
// error. The texts quote captions such as "Capture URL" and describe clicks and drags, so a change
// to those in the window has to be carried over here by hand.
const HelpMessage kBeaconMessages[5] = {
    {"borne1", {160, 250},
     "- Internet Explorer (IE) doit etre ouvert pour que vous puissez capturer des adresses\r"
     "  Url ; sinon, un message vous signale que le navigateur n'est pas ouvert.\r"
     "NB : l'icône placée sous l'onglet \"Capture URL\" vous indique si le programme\r"
     "  est connecté au navigateur (un globe) ou non (un câble barré d'une croix rouge).\r"
     "- Le bouton \"Capture URL Navigateur\" ajoute à la liste l'adresse affichée dans\r"
     "  la barre d'adresse du navigateur, autant de fois que vous le souhaitez.\r"
     "- Pour copier une adresse dans le presse-papiers, cliquez dessus dans la liste,\r"
     "  gardez le bouton gauche appuyé et faites-la glisser sur l'Edit Vert :\r"
     "  elle y est copiée, prête à être collée dans un courrier.\r"
     "- Pour supprimer une adresse de la liste, double-cliquez dessus.\r"
     "!!! Pour vous constituer vos propres favoris, consultez la borne d'aide de\r"
     "  l'onglet \"Options\" et celle des boutons de rubrique."},
    {"borne2", {100, 340},
     "- Donner un titre à la page qui sera créee\r"
     "- Choisissez sa couleur de fond en cliquant sur le carré.\r"
     "- Cliquez sur \"Convertir au format web\" pour créer la page de la liste des\r"
     "  adresses capturées ou celle de toutes les rubriques de vos favoris.\r"
     "- Cliquez ensuite sur \"Enregistrer Page Html\", donnez un nom à la page\r"
     "  et terminez ce nom par l'extension \".html\"."},
    {"borne3", {100, 140},
     "- Renommer les rubriques personnelles : vous pouvez personnaliser\r"
     "  les titres des deux rubriques personnelles : tapez un nom,\r"
     "  puis appuyez sur la touche Entrée pour le valider.\r"
     "- Trier les adresses : si l'option de tri par ordre alphabétique est cochée,\r"
     "  une rubrique est triée chaque fois que vous y ajoutez une adresse.\r"
     "NB : les titres sont gardés d'une fois sur l'autre, le tri non."},
    {"borne4", {80, 220},
     "- Bouton \"Capturer toutes les adresses de la page en cours\"\r"
     "  Quand une page web est affichée, ce bouton ajoute toutes ses adresses à la liste\r"
     "  de l'onglet \"Capture URL\", d'où vous pouvez les classer dans les rubriques\r"
     "  comme l'explique l'aide des rubriques (borne des boutons de rubrique)."},
    {"borne5", {60, 200},
     "- Cliquer sur un bouton de rubrique pour selectionner celle de votre choix\r"
     "  (son nom est alors souligné sur le bouton) : sa liste s'affiche en dessous.\r"
     "- Faites glisser l'adresse choisie de la liste des adresses capturées (onglet\r"
     "  \"Capture URL\") vers la liste de la rubrique affichée, qui en reçoit une copie.\r"
     "NB : les adresses sont enregistrées automatiquement dans le fichier \"favoris.fvx\",\r"
     "  à côté du programme, quand vous le fermez.\r"
     "- Pour déplacer une adresse d'une rubrique à une autre, faites-la glisser\r"
     "  directement sur le bouton de la rubrique où elle doit aller.\r"
     "- Vous pouvez aussi faire glisser une adresse d'une rubrique dans la zone\r"
     "  d'adresse du navigateur (juste sous les boutons de commande) et l'afficher\r"
     "  en cliquant sur OK.\r"
     "- Pour supprimer une adresse d'une rubrique, double-cliquez dessus et\r"
     "  confirmez ; le nom complet de l'adresse choisie s'affiche en bulle d'aide.\r"
     "!!! Une page ne peut être affichée que si elle se trouve sur votre disque dur\r"
     "  ou si votre ordinateur est connecté à Internet."},
};

} // namespace lantrove
