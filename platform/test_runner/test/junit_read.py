#!/usr/bin/python3
"""Reads a JUnit XML file with junitparser, a consumer of such files, and prints what it
read as one JSON object on standard output, so that a test can check it field by field.

    /usr/bin/python3 junit_read.py report.xml

Exits with status 1 and a message on standard error when junitparser refuses the file.
"""
import json
import sys

from junitparser import JUnitXml, TestSuite


def read_case(case):
    return {
        "classname": case.classname,
        "name": case.name,
        "time": case.time,
        "time_text": case._elem.get("time"),
        "results": [
            {"tag": result._tag, "message": result.message, "text": result.text}
            for result in case.result
        ],
    }


def read_suite(suite):
    return {
        "name": suite.name,
        "tests": suite.tests,
        "failures": suite.failures,
        "errors": suite.errors,
        "skipped": suite.skipped,
        "time": suite.time,
        "time_text": suite._elem.get("time"),
        "cases": [read_case(case) for case in suite],
    }


def main():
    try:
        document = JUnitXml.fromfile(sys.argv[1])
    except Exception as refused:  # any refusal of the file is the finding
        print(f"junitparser refused {sys.argv[1]}: {refused!r}", file=sys.stderr)
        return 1
    root_tag = document._elem.tag
    suites = [document] if isinstance(document, TestSuite) else list(document)
    print(json.dumps({"root": root_tag, "suites": [read_suite(s) for s in suites]}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
