#!/usr/bin/env python3
"""appstreamcli's check of the generated metainfo, down to its pedantic
notes."""

import argparse

from checks import Report, check_appstream, main


def check(args):
    report = Report()
    check_appstream(report, args.appstreamcli, "validate", args.metainfo)
    report.finish()


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    for option in ("appstreamcli", "metainfo"):
        parser.add_argument(f"--{option}", required=True)
    arguments = parser.parse_args()
    main(lambda: check(arguments))
