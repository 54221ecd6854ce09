#!/usr/bin/env python3
"""Checks that the desktop entry and the AppStream metainfo name the program
as the identity does, and that they point at each other."""

import argparse
import pathlib
import xml.etree.ElementTree as ET

from checks import Report, load_identity, main, read_desktop_entry


def check(args):
    identity = load_identity(args.identity)
    report = Report()
    app_id = identity["app_id"]
    desktop_path = pathlib.Path(args.desktop)
    metainfo_path = pathlib.Path(args.metainfo)

    report.equal("desktop entry file name", desktop_path.name, f"{app_id}.desktop")
    entry = read_desktop_entry(desktop_path)
    for key, value in {
        "Type": "Application",
        "Name": identity["product_name"],
        "Comment": identity["summary"],
        # The program takes no arguments, so the command line has no field codes.
        "Exec": identity["executable"],
        "TryExec": identity["executable"],
        "Icon": app_id,
        "Terminal": "false",
    }.items():
        report.equal(f"desktop entry {key}", entry.get(key), value)
    report.expect(entry.get("Categories", "").endswith(";"), "Categories is not a ;-terminated list")

    report.equal("metainfo file name", metainfo_path.name, f"{app_id}.metainfo.xml")
    component = ET.parse(metainfo_path).getroot()
    report.equal("component type", component.get("type"), "desktop-application")

    def text(path):
        node = component.find(path)
        return None if node is None else node.text

    report.equal("component id", text("id"), app_id)
    report.equal("name", text("name"), identity["product_name"])
    report.equal("summary", text("summary"), identity["summary"])
    report.equal("description", text("description/p"), identity["description"])
    report.equal("developer", text("developer_name"), identity["developer_name"])
    report.equal("homepage", text("url[@type='homepage']"), identity["web_address"])
    report.equal("launchable", text("launchable[@type='desktop-id']"), desktop_path.name)
    report.equal("binary", text("provides/binary"), identity["executable"])
    report.equal("project licence", text("project_license"), identity["license"])
    report.expect(text("metadata_license"), "no metadata licence")
    rating = component.find("content_rating")
    report.expect(rating is not None and rating.get("type", "").startswith("oars-"),
                  "no OARS content rating")
    releases = component.findall("releases/release")
    # The newest release comes first; it is the version being built.
    if report.expect(releases, "no release is listed"):
        report.equal("release version", releases[0].get("version"), identity["version_text"])
        report.equal("release date", releases[0].get("date"), identity["release_date"])
        report.equal("release description", releases[0].findtext("description/p"),
                     identity["release_note"])
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("identity", "desktop", "metainfo"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))
