#!/usr/bin/python3
"""Draws a DXF file written by `deckgeom --dxf` to a PNG picture with ezdxf's
drawing add-on and matplotlib (Debian's python3-ezdxf, python3-matplotlib),
on a white background, for the README or a quick look without a CAD program.

usage: tools/dxf_picture.py DRAWING.dxf PICTURE.png [WIDTH_INCHES HEIGHT_INCHES]
"""
import logging
import sys

import ezdxf
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402

# matplotlib names every font it cannot find; the drawing's text style asks
# for AutoCAD's own, which a Linux machine does not have.
logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)


def main():
    source, picture = sys.argv[1], sys.argv[2]
    width, height = (float(sys.argv[3]), float(sys.argv[4])) if len(sys.argv) > 4 else (16.0, 5.0)
    doc = ezdxf.readfile(source)
    msp = doc.modelspace()
    fig = plt.figure(figsize=(width, height))
    ax = fig.add_axes([0, 0, 1, 1])
    context = RenderContext(doc)
    properties = LayoutProperties.from_layout(msp)
    properties.set_colors("#ffffff")
    Frontend(context, MatplotlibBackend(ax)).draw_layout(msp, finalize=True, layout_properties=properties)
    fig.savefig(picture, dpi=100, facecolor="#ffffff")


if __name__ == "__main__":
    main()
